// Every seed of the fuzz corpora and every input the fuzzers found a fault
// with (tests/fuzz/regressions), read by every reader of outside input: no
// crash, a failed read names the file and changes nothing, a read that works
// stays within the capacities. Seeds named valid_* must be read and seeds named
// broken_* refused by the reader of their folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "export/pov_writer.h"
#include "map_text.h"
#include "model/scene.h"
#include "model_snapshot.h"
#include "reading/map_readers.h"
#include "structure/element_table.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;

// One seed or regression input and the target folder it came from.
struct FuzzFile {
    std::string target;  // the fuzz target whose folder holds the file
    fs::path path;
};

// Folders that do not exist are skipped; sorting by path gives a fixed reading order, which the
// directory iterator does not promise.
std::vector<FuzzFile> FuzzFiles() {
    const fs::path root = fs::path(VYR_FUZZ_DIR);
    std::vector<FuzzFile> files;
    for (const char* kind : {"corpus", "regressions"}) {
        for (const char* target : {"fou_reader", "grd_reader", "ccp4_reader", "fcf_reader",
                                   "element_table", "pov_header"}) {
            const fs::path dir = root / kind / target;
            if (!fs::is_directory(dir)) continue;
            for (const fs::directory_entry& e : fs::directory_iterator(dir))
                if (e.is_regular_file()) files.push_back({target, e.path()});
        }
    }
    std::sort(files.begin(), files.end(),
              [](const FuzzFile& a, const FuzzFile& b) { return a.path < b.path; });
    return files;
}

// rfind from position 0 can match only at the very start.
bool StartsWith(const std::string& text, const std::string& head) {
    return text.rfind(head, 0) == 0;
}

// Reads the whole file as raw bytes, with no newline translation.
std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ExpectWithinCapacities(const MapModel& model) {
    const DensityMap& map = model.m_Map;
    for (int n : {map.m_iNx, map.m_iNy, map.m_iNz}) {
        // For map type 0, the z count may be 0 (1 - true = 0); any other count needs at least 1.
        EXPECT_GE(n, 1 - (n == map.m_iNz && map.m_iMapType == 0));  // a FOU may have no sections
        EXPECT_LE(n, MAXGRID);
    }
    const AtomList& atoms = model.m_Structure;
    // ASSERT, not EXPECT, so that the bond loop never runs with counts out of range.
    ASSERT_GE(atoms.m_iNatoms, 0);
    ASSERT_LE(atoms.m_iNatoms, MAXATOMS);
    ASSERT_GE(atoms.m_iNbonds, 0);
    ASSERT_LE(atoms.m_iNbonds, MAXBONDS);
    for (int b = 0; b < atoms.m_iNbonds; ++b) {
        EXPECT_LE(0, atoms.m_Bond[b].iAtom1);
        EXPECT_LT(atoms.m_Bond[b].iAtom1, atoms.m_Bond[b].iAtom2);
        EXPECT_LT(atoms.m_Bond[b].iAtom2, atoms.m_iNatoms);
    }
}

class FuzzFileRead : public ::testing::Test {
  protected:
    void SetUp() override {
        test::LoadShippedElements(scene);
        files = FuzzFiles();
        ASSERT_FALSE(files.empty()) << "no fuzz corpus found";
    }

    // Reads a file with one map reader into model m and checks the outcome.
    template <class Reader>
    ReadResult ReadMap(const FuzzFile& file, Reader reader, int m, int mapType) {
        const std::string path = file.path.string();
        if (!before) before.emplace(scene);  // taken again only after a read that worked
        std::ifstream in(path, std::ios::binary);
        EXPECT_TRUE(in.is_open()) << path;
        // The path doubles as the name, so a failure's error must begin with "path: ".
        const ReadResult r = reader(scene, in, path, m);
        if (r.ok) {
            EXPECT_TRUE(r.error.empty()) << r.error;
            EXPECT_EQ(scene.m_Model[m].m_Map.m_iMapType, mapType);
            ExpectWithinCapacities(scene.m_Model[m]);
            before.reset();
        } else {
            EXPECT_TRUE(StartsWith(r.error, path + ": ")) << r.error;
            EXPECT_TRUE(before->Matches(scene)) << "a failed read changed the scene";
        }
        return r;
    }

    // valid_* and broken_* seeds of the reader's own folder.
    static void ExpectVerdict(const FuzzFile& file, const char* target, const ReadResult& r) {
        if (file.target != target) return;
        const std::string name = file.path.filename().string();
        if (StartsWith(name, "valid_")) {
            EXPECT_TRUE(r.ok) << r.error;
        } else if (StartsWith(name, "broken_")) {
            EXPECT_FALSE(r.ok);
        }
    }

    CDensityScene scene;
    std::optional<test::SceneSnapshot> before;
    std::vector<FuzzFile> files;
};

TEST_F(FuzzFileRead, ByTheFouReader) {
    for (const FuzzFile& file : files) {
        SCOPED_TRACE(file.path.string());
        ExpectVerdict(file, "fou_reader", ReadMap(file, ReadFouStream, 0, 0));
    }
}

TEST_F(FuzzFileRead, ByTheGrdReader) {
    for (const FuzzFile& file : files) {
        SCOPED_TRACE(file.path.string());
        const ReadResult r = ReadMap(file, ReadGrdStream, 1, 1);
        if (r.ok) {
            EXPECT_EQ(scene.m_Model[1].m_Structure.m_iNatoms, 0);
        }
        ExpectVerdict(file, "grd_reader", r);
    }
}

TEST_F(FuzzFileRead, ByTheCcp4Reader) {
    for (const FuzzFile& file : files) {
        SCOPED_TRACE(file.path.string());
        ExpectVerdict(file, "ccp4_reader", ReadMap(file, ReadCcp4Stream, 0, 2));
    }
}

// As the fuzz target: the bytes up to the first NUL are the .fcf, the rest the .res.
TEST_F(FuzzFileRead, ByTheFcfReader) {
    // Both the .fcf and the .res are named by the path, so a fault of either still passes
    // ReadMap's prefix check; without a NUL no .res is passed at all.
    auto reader = [](CDensityScene& s, std::istream& in, const std::string& name, int m) {
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        const std::size_t nul = bytes.find('\0');
        std::istringstream fcf(bytes.substr(0, nul));
        std::istringstream res(nul == std::string::npos ? "" : bytes.substr(nul + 1));
        return ReadFcfStream(s, fcf, name, nul == std::string::npos ? nullptr : &res, name,
                             FourierCoefficients::kFo, m);
    };
    for (const FuzzFile& file : files) {
        SCOPED_TRACE(file.path.string());
        ExpectVerdict(file, "fcf_reader", ReadMap(file, reader, 1, 3));
    }
}

// Every file must be accepted as a table, but row 0 must stay as SetUp left it and each symbol's
// third byte must be NUL.
TEST_F(FuzzFileRead, ByTheElementTableReader) {
    const ElementParams row0 = scene.m_Elements[0];
    for (const FuzzFile& file : files) {
        SCOPED_TRACE(file.path.string());
        const ReadResult r = ReadElementTable(scene, file.path.string());
        EXPECT_TRUE(r.ok) << r.error;
        EXPECT_GE(scene.m_iNelements, 0);
        EXPECT_LE(scene.m_iNelements, MAXELEMENTROWS - 1);
        EXPECT_EQ(std::memcmp(&row0, &scene.m_Elements[0], sizeof row0), 0) << "row 0 was written";
        for (int row = 1; row <= scene.m_iNelements; ++row)
            EXPECT_EQ(scene.m_Elements[row].szSymbol[2], '\0') << "row " << row;
        // Valid element-table seeds must give at least one row.
        if (file.target == "element_table" && StartsWith(file.path.filename().string(), "valid_")) {
            EXPECT_GT(scene.m_iNelements, 0);
        }
    }
}

TEST_F(FuzzFileRead, ByThePovHeaderCopy) {
    for (const FuzzFile& file : files) {
        SCOPED_TRACE(file.path.string());
        const PovHeaderText head = ReadPovHeader(file.path.string());
        ASSERT_TRUE(head.ok) << head.error;
        const std::string text = FileText(file.path);
        // The copy from a file must equal the copy from the same bytes in memory.
        EXPECT_EQ(head.text, PovHeaderPart(text));
        EXPECT_LE(head.text.size(), text.size() + 1);
        EXPECT_TRUE(head.text.empty() || head.text.back() == '\n');
        // Together with the next check, no line of the copy may begin with the terminator.
        EXPECT_EQ(head.text.find("\n//END OF FILE"), std::string::npos);
        EXPECT_FALSE(StartsWith(head.text, "//END OF FILE"));
    }
}

}  // namespace
}  // namespace vyr
