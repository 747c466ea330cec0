/*
 * Holds the steps that the map readers share: opening a path while refusing directories and
 * devices, and parsing into the scene's scratch model. After a parse it derives the display data
 * and swaps the result into m_Model[m]. RunMapRead turns a ReadError into ReadResult::error along
 * with the read time, so a failed parse leaves only the scratch model touched. After the swap the
 * previous model sits in the scratch slot. Warnings are collected in a fixed order: the reader's,
 * then unknown elements, then bonds.
 */
#include "reading/map_read.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <utility>

#include "model/elapsed.h"
#include "model/geometry.h"
#include "model/log.h"
#include "model/scene.h"
#include "reading/read_error.h"

namespace vyr {

namespace {

using Clock = std::chrono::steady_clock;

// Keeps printable ASCII and writes every other byte as \x with two lower-case hex digits, e.g.
// 0x07 becomes "\x07".
std::string Escaped(const std::string& symbol) {
    std::string out;
    for (unsigned char c : symbol) {
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            static const char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string UnknownElementsWarning(const std::vector<std::pair<std::string, int>>& unknown) {
    std::string text = "Unknown element name in your data: ";
    for (std::size_t n = 0; n < unknown.size(); ++n) {
        if (n > 0) text += ", ";
        const int count = unknown[n].second;
        // "atom" only for a count of 1: {"Xx", 3} gives "\"Xx\" (3 atoms)". Entries are joined by
        // ", ".
        text += "\"" + unknown[n].first + "\" (" + std::to_string(count) +
                (count == 1 ? " atom)" : " atoms)");
    }
    return text;
}

}  // namespace

Result OpenForReading(const std::string& path, std::ifstream& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // `ec` absorbs a failing status, so a missing path is neither directory nor device and falls
    // through to open, whose errno names the cause.
    const fs::file_status status = fs::status(path, ec);
    if (fs::is_directory(status))
        return Result::Failure(path + ": " + std::generic_category().message(EISDIR));
    // A device such as /dev/zero could be read for ever.
    if (fs::is_character_file(status) || fs::is_block_file(status) || fs::is_socket(status))
        return Result::Failure(path + " is not a regular file");
    // Cleared so a stale errno is not reported; if open leaves it at 0, EIO is used.
    errno = 0;
    file.open(path, std::ios::in | std::ios::binary);
    if (file.is_open()) return Result::Success();
    const int cause = errno != 0 ? errno : EIO;
    return Result::Failure(path + ": " + std::generic_category().message(cause));
}

ReadResult RunMapRead(CDensityScene& scene, const std::string& name, int m,
                      const std::function<std::string(MapModel&)>& read) {
    ReadResult result;
    // Checked before anything is read, so a bad index leaves even the scratch model untouched.
    if (m != 0 && m != 1) {
        result.error = name + ": there is no map model " + std::to_string(m);
        return result;
    }
    const Clock::time_point t0 = Clock::now();
    MapModel& scratch = scene.m_ScratchModel;
    std::string readWarning;
    try {
        // Only ReadError is caught here; any other exception leaves RunMapRead.
        readWarning = read(scratch);
    } catch (const ReadError& e) {
        result.error = e.message;
        result.readMs = MsSince(t0);
        return result;
    }
    result.readMs = MsSince(t0);

    const Clock::time_point t1 = Clock::now();
    scratch.m_bLoaded = 1;
    scratch.m_Map.m_strFileName = name;
    ComputeMapStatistics(scratch.m_Map);
    ComputeCartesian(scratch.m_Structure, scratch.m_Map);
    std::string bondWarning;
    result.unknownElements = FindBonds(scene, scratch.m_Structure, &bondWarning);
    for (auto& entry : result.unknownElements) entry.first = Escaped(entry.first);
    // The derivations above work on scratch; ComputeCellCorners reads m_Model[m], so it must
    // follow the swap.
    std::swap(scene.m_Model[m], scratch);
    ComputeCellCorners(scene, scene.m_Model[m].m_Map);
    scene.m_bMapLoaded = 1;
    scene.m_bContoursDirty = 1;
    result.deriveMs = MsSince(t1);

    if (!readWarning.empty()) {
        // Only the reader's warning is logged; the other warnings are only returned.
        WriteLog((readWarning + "\n").c_str());
        result.warnings.push_back(readWarning);
    }
    if (!result.unknownElements.empty())
        result.warnings.push_back(UnknownElementsWarning(result.unknownElements));
    if (!bondWarning.empty()) result.warnings.push_back(name + ": " + bondWarning);
    result.ok = true;
    return result;
}

std::string ReadAllBytes(std::istream& in, const std::string& name) {
    std::string bytes;
    char buffer[65536];
    // The last partial block makes read fail, but gcount > 0 still appends it before eof ends the
    // loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (in.eof()) break;
    }
    // bad() separates a read error from a plain end of file, which ends without throwing.
    if (in.bad()) throw ReadError{name + ": cannot read the file"};
    return bytes;
}

ReadResult ReadMapAtPath(const std::string& path,
                         const std::function<ReadResult(std::istream&)>& read) {
    LogMapPath(path);
    std::ifstream file;
    const Result opened = OpenForReading(path, file);
    if (!opened.ok) return ReadFailure(opened.error);
    return read(file);
}

void LogMapPath(const std::string& path) {
    WriteLog(path.c_str());
    WriteLog("\n");
}

}  // namespace vyr
