/*
 * The child is started by posix_spawn with a hand-built environment and argument vector, with its
 * output streams sent to files in a TempDir that only that run uses. RunProgram waits for the
 * child and reads both files into a ProgramRun. Only then does the folder go away, together with
 * the log that VYR_LOG pointed at. RunVyr and Example take the program and the examples folder
 * from the build's VYR_BINARY and VYR_EXAMPLES_DIR. Tests also use TempDir on its own as a scratch
 * folder for their inputs and outputs.
 */
#pragma once
// Runs the built `vyr` as a separate process with no display and a private
// log file, and collects its exit status, standard output and standard error.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// The POSIX process environment, copied below into the child's environment.
extern char** environ;

namespace vyr::test {

struct ProgramRun {
    int status = -1;  // exit status, or -1 when the program did not exit normally
    std::string out, err;
};

// Binary mode returns the bytes unchanged, which the picture comparisons need. A file that cannot
// be opened gives an empty string.
inline std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fresh empty folder, removed with its content on destruction.
class TempDir {
  public:
    // mkdtemp replaces XXXXXX in place and creates the folder. It needs a writable,
    // null-terminated buffer, hence the vector copy of the pattern.
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vyr_cli_test_XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        m_path = ::mkdtemp(buf.data());
    }
    // Owner permissions are restored first, so that a folder whose permissions were reduced can
    // still be emptied. Both calls take an error_code, so the destructor does not throw.
    ~TempDir() {
        std::error_code ec;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    // Copying is deleted, since two copies would both remove the same folder.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

  private:
    std::filesystem::path m_path;
};

// Runs `program` with `args`; DISPLAY and WAYLAND_DISPLAY are removed from the
// environment and VYR_LOG points into a private folder.
inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args) {
    // The run's own folder holds out, err and the log. It is removed when RunProgram returns,
    // after both files have been read.
    TempDir dir;
    const std::string outPath = (dir / "out").string(), errPath = (dir / "err").string();
    const std::string logVar = "VYR_LOG=" + (dir / "vyr.log").string();

    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        // The prefixes include "=" (8 and 16 characters), so only those exact variables are
        // dropped. Any inherited VYR_LOG goes, so the private one added next is the only one.
        if (std::strncmp(*e, "DISPLAY=", 8) == 0 || std::strncmp(*e, "WAYLAND_DISPLAY=", 16) == 0 ||
            std::strncmp(*e, "VYR_LOG=", 8) == 0)
            continue;
        env.push_back(*e);
    }
    env.push_back(logVar);
    std::vector<char*> envp, argv;
    // These pointers point into env and all, which stay alive until posix_spawn has copied them.
    // The arrays end with a null pointer, as exec requires.
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input is /dev/null, so the program never waits on the terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    ProgramRun run;
    // posix_spawn returns its error number instead of setting errno. On failure the status stays
    // -1 and err names the reason.
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        run.err = std::string("cannot start ") + program + ": " + std::strerror(rc);
        return run;
    }
    int wstatus = 0;
    // Waiting resumes when a signal interrupts waitpid.
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    run.out = ReadWholeFile(outPath);
    run.err = ReadWholeFile(errPath);
    return run;
}

inline ProgramRun RunVyr(const std::vector<std::string>& args) {
    return RunProgram(VYR_BINARY, args);
}

inline std::string Example(const std::string& name) {
    return (std::filesystem::path(VYR_EXAMPLES_DIR) / name).string();
}

}  // namespace vyr::test
