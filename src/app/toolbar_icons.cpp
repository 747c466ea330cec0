/*
 * Draws every toolbar button picture in code on a transparent 16 x 15 pixmap, with one switch case
 * per command id. Small helpers draw the shared parts: a folder with a digit badge for the two
 * open commands, a shaded sphere for the peak and About pictures, and three coloured level rows
 * for the two level controls. The level swatches and the program picture take their colours from
 * kLevelColors, so the icons follow the map colours. A command without a case gets a null icon.
 */
#include "app/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "app/commands.h"
#include "model/level_colors.h"

namespace vyr {

namespace {

// Transparent fill, so only the painted shapes show against the toolbar.
QPixmap Blank() {
    QPixmap pixmap(kButtonWidth, kButtonHeight);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void DrawFolder(QPainter& p) {
    p.setPen(QColor(96, 72, 0));
    p.setBrush(QColor(240, 200, 64));
    p.drawRect(1, 4, 12, 9);
    p.drawRect(1, 2, 5, 2);
    p.setBrush(QColor(255, 228, 120));
    const QPointF flap[] = {{3, 7}, {15, 7}, {13, 13}, {1, 13}};
    p.drawPolygon(flap, 4);
}

// The badge sits in the top-right 8 x 8 corner, over the folder's right part, at an 8-pixel bold
// size.
void DrawBadge(QPainter& p, const QString& text, const QColor& color) {
    QFont font = p.font();
    font.setPixelSize(8);
    font.setBold(true);
    p.setFont(font);
    p.setPen(color);
    p.drawText(QRect(8, 0, 8, 8), Qt::AlignCenter, text);
}

// The first three floats of an entry are read as red, green and blue in fromRgbF's 0-to-1 range.
QColor LevelColor(int map, int level) {
    const float* c = kLevelColors[map][level];
    return QColor::fromRgbF(c[0], c[1], c[2]);
}

// Three rows, 4 pixels apart: a colour swatch, a grey track and a black knob. The knob moves 3
// pixels right per row (x = 6, 9, 12), so the picture reads as rising levels.
void DrawLevels(QPainter& p, int map) {
    const QColor colors[3] = {LevelColor(map, 0), LevelColor(map, 1), LevelColor(map, 2)};
    for (int n = 0; n < 3; ++n) {
        p.setPen(Qt::NoPen);
        p.setBrush(colors[n]);
        p.drawRect(1, 2 + 4 * n, 3, 3);
        p.setBrush(QColor(160, 160, 160));
        p.drawRect(6, 3 + 4 * n, 9, 1);
        p.setBrush(Qt::black);
        p.drawRect(6 + 3 * n, 2 + 4 * n, 2, 3);
    }
}

void DrawSphere(QPainter& p, const QRectF& r, const QColor& color) {
    // The highlight centre is moved up-left by a fifth of the size, and the gradient radius is two
    // thirds of the width, so the lower right takes the full colour.
    QRadialGradient g(r.center() - QPointF(r.width() / 5, r.height() / 5), r.width() / 1.5);
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, color);
    p.setPen(color.darker(160));
    p.setBrush(g);
    p.drawEllipse(r);
}

QPixmap Paint(int id) {
    QPixmap pixmap = Blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (id) {
        case ID_FILE_OPEN:
            DrawFolder(p);
            DrawBadge(p, "1", QColor(0, 128, 0));
            break;
        case ID_OPEN_SECONDARY:
            DrawFolder(p);
            DrawBadge(p, "2", QColor(160, 0, 160));
            break;
        case ID_SAVE_BMP:
            p.setPen(Qt::black);
            p.setBrush(QColor(120, 180, 255));
            p.drawRect(1, 2, 13, 11);
            p.setBrush(QColor(40, 140, 40));
            p.drawEllipse(QRectF(3, 5, 9, 6));
            break;
        case ID_SAVE_PEAKS:
            p.setPen(Qt::black);
            p.setBrush(QColor(60, 60, 140));
            p.drawRect(1, 1, 13, 13);
            p.setBrush(Qt::white);
            p.drawRect(4, 1, 7, 5);
            DrawSphere(p, QRectF(5, 8, 6, 6), QColor(230, 200, 0));
            break;
        case ID_ADD_PEAK:
            DrawSphere(p, QRectF(1, 3, 10, 10), QColor(230, 200, 0));
            p.setPen(QPen(QColor(0, 96, 0), 2));
            p.drawLine(12, 1, 12, 7);
            p.drawLine(9, 4, 15, 4);
            break;
        case ID_LEVEL_CONTROL_PRIMARY:
            DrawLevels(p, 0);
            break;
        case ID_LEVEL_CONTROL_SECONDARY:
            DrawLevels(p, 1);
            break;
        case ID_APP_ABOUT: {
            DrawSphere(p, QRectF(1, 0, 14, 14), QColor(40, 90, 200));
            QFont font = p.font();
            font.setPixelSize(11);
            font.setBold(true);
            p.setFont(font);
            p.setPen(Qt::white);
            p.drawText(QRect(1, 0, 14, 14), Qt::AlignCenter, "?");
            break;
        }
        default:
            // The painter is ended before the unpainted pixmap is dropped; the null pixmap
            // returned makes ButtonIcon return a null icon.
            p.end();
            return QPixmap();
    }
    return pixmap;
}

}  // namespace

QIcon ButtonIcon(int commandId) {
    const QPixmap pixmap = Paint(commandId);
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

QPixmap ProgramPicture(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::black);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colors[3] = {LevelColor(0, 0), LevelColor(0, 1), LevelColor(0, 2)};
    const QPointF centre(size * 0.5, size * 0.5);
    for (int n = 0; n < 3; ++n) {
        // The radii are 0.42, 0.30 and 0.18 of the size; with a size of 64 they are about 26.9,
        // 19.2 and 11.5 pixels.
        const double r = size * (0.42 - 0.12 * n);
        QPainterPath ring;
        // k runs to 48 inclusive, so the last point falls back on the first (angle 2π) and the
        // ring closes.
        for (int k = 0; k <= 48; ++k) {
            const double a = k * 2 * 3.14159265358979 / 48;
            // The radius swings by ±8% with three lobes per turn, and each ring's phase is shifted
            // by n radians, so the rings do not line up.
            const double wobble = 1.0 + 0.08 * std::sin(3 * a + n);
            const QPointF pt = centre + QPointF(r * wobble * std::cos(a), r * wobble * std::sin(a));
            if (k == 0)
                ring.moveTo(pt);
            else
                ring.lineTo(pt);
        }
        // The pen width grows with the size but is at least 1; a size of 64 gives 2.
        p.setPen(QPen(colors[n], std::max(1, size / 24)));
        p.setBrush(Qt::NoBrush);
        p.drawPath(ring);
    }
    return pixmap;
}

}  // namespace vyr
