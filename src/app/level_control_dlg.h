#pragma once
// The modeless level-control dialog of one map: three contour levels by
// scroll bar or typed value (a number, or a multiple of sigma as "3s"),
// their visibility, and the 2D map's switch and height; the map's mean and
// sigma, and each level in sigma, are shown beside them. It never touches
// the map: it posts its change and close requests to the view through queued
// signals, and the view copies its members.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace vyr {

class CDataExchange;
class CUpDownCtrl;

// The requests of a horizontal scroll message.
enum ScrollRequest {
    SB_LINELEFT = 0,
    SB_LINERIGHT = 1,
    SB_PAGELEFT = 2,
    SB_PAGERIGHT = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_LEFT = 6,
    SB_RIGHT = 7,
    SB_ENDSCROLL = 8,
};

// How the dialog was closed: the second argument of LevelDlgClose.
constexpr int kLevelDlgClosedByOk = 1;
constexpr int kLevelDlgClosedByCancel = 2;

class CLevelControlDlg : public QDialog {
    Q_OBJECT
  public:
    // `owner` is the main window, which the dialog stays above; `view`
    // receives the dialog's requests (not owned); map 0 primary, 1 secondary.
    // `levelColors` are the map's three level colours for the swatches.
    CLevelControlDlg(QWidget* owner, QObject* view, int map, const float levelColors[3][3]);
    ~CLevelControlDlg() override;

    // The window's life: created from the members (runs OnInitDialog and
    // shows it), destroyed on the view's close handling. The object stays.
    void Create();
    void DestroyWindow();
    bool HasWindow() const { return m_bHasWindow; }

    // Moves the data between controls and members; false if a text was refused.
    bool UpdateData(bool saveAndValidate);

    void OnInitDialog();
    void OnOK();      // Enter: apply, stay open
    void OnCancel();  // Cancel, Esc, close box: request closing
    void OnApply();
    void OnOkButton();
    void OnHScroll(int request, int thumbPosition, QScrollBar* bar);
    void OnVScroll();

    void PositionsFromLevels();
    void LevelsFromPositions();
    void NotifyChange();

    // Controls, for the view and the tests.
    QLineEdit* LevelEdit(int layer) const { return m_pLevelEdit[layer]; }
    QScrollBar* LevelBar(int layer) const { return m_pLevelBar[layer]; }
    QCheckBox* LayerCheck(int layer) const { return m_pLayerCheck[layer]; }
    QCheckBox* Map2DCheck() const { return m_p2DMapCheck; }
    QLineEdit* HeightEdit() const { return m_pHeightEdit; }
    QLabel* MapMinLabel() const { return m_pMapMinLabel; }
    QLabel* MapMaxLabel() const { return m_pMapMaxLabel; }
    QLabel* MapMeanLabel() const { return m_pMapMeanLabel; }
    QLabel* MapSigmaLabel() const { return m_pMapSigmaLabel; }
    QLabel* LevelSigmaLabel(int layer) const { return m_pLevelSigma[layer]; }
    QLabel* Swatch(int layer) const { return m_pSwatch[layer]; }
    QPushButton* ApplyButton() const { return m_pApply; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }

    QObject* m_pView;
    int m_iMap;
    float m_fMapMin = 0, m_fMapMax = 0;
    double m_dMapMean = 0, m_dMapSigma = 0;
    CUpDownCtrl* m_spinHeight = nullptr;
    int m_iScrollPos[3] = {};
    float m_fLayerValue[3] = {};
    int m_bLayerVisible[3] = {};
    int m_i2DHeight = 0;
    int m_b2DMap = 0;

  signals:
    // Queued to the view: a change (code 1) and the close (1 after OK, 2 after Cancel).
    void LevelDlgChange(int map, int code);
    void LevelDlgClose(int map, int code);

  protected:
    void DoDataExchange(CDataExchange& dx);
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    void BuildControls(const float levelColors[3][3]);
    void OnScrollAction(QScrollBar* bar, int action);
    void LimitHeight();
    void ShowLevelInSigma(int layer);
    void ResolveSigmaTexts();

    QLabel* m_pMapMinLabel;
    QLabel* m_pMapMaxLabel;
    QLabel* m_pMapMeanLabel;
    QLabel* m_pMapSigmaLabel;
    QLabel* m_pLevelSigma[3];
    QLabel* m_pSwatch[3];
    QCheckBox* m_pLayerCheck[3];
    QLineEdit* m_pLevelEdit[3];
    QScrollBar* m_pLevelBar[3];
    QCheckBox* m_p2DMapCheck;
    QLineEdit* m_pHeightEdit;
    QPushButton* m_pApply;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
    bool m_bHasWindow = false;
    QWidget* m_pOwner;
};

}  // namespace vyr
