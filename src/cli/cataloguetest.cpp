/*
 * Runs each script of a folder as a child process in a scratch directory, then compares what it
 * printed, its exit status and the files it left with the expectations stored beside the script.
 * RunCatalogueTests lists the scripts, and a pool of threads takes them by index: a thread reads
 * the header, starts the child through RunOne and lets Compare fill that script's Outcome. Each
 * thread writes to vector elements of its own, so an atomic counter is enough to divide the work.
 * Once the threads are joined, one loop in name order prints the results and, when updating, hands
 * differing outcomes to Update, which rewrites the expectations.
 */
#include "cli/cataloguetest.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include "cli/unifieddiff.h"
#include "common/atomicfile.h"

// POSIX leaves the declaration of this variable to the program; RunEnvironment copies from it.
extern char** environ;

namespace zemo {

namespace fs = std::filesystem;

namespace {

// What one script printed, its status and the files it left, or why it could not run.
struct RunResult {
    // Set only after the child was started and waited for. While it is false, `failure` holds the
    // reason and the fields below keep their defaults, so they must not be compared.
    bool ran = false;
    std::string failure;  // why the run could not start
    int status = 0;
    std::string out, err;
    std::map<std::string, std::string> files;  // relative path -> bytes
};

// What one script's comparison found.
struct Outcome {
    // The script's file name without .zrun; the names of the .out file and the .files folder are
    // built from it.
    std::string name;
    RunResult run;
    // Empty means that the script agrees; the report decides on this alone.
    std::vector<std::string> differences;  // each a paragraph: what differs, a diff
};

// An unreadable file and an empty one both give an empty string, so a caller that must tell them
// apart tests the optional first, as Compare does for the .out file.
std::string Text(const std::optional<Bytes>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Splits at white space and knows no quoting, so an argument or file name in a script header
// cannot contain a blank.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::istringstream in{std::string(text)};
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Every regular file below `dir`, by its path relative to it ("/" between folders).
std::map<std::string, std::string> FilesBelow(const fs::path& dir) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    // A missing folder gives an empty map, so a test without a .files folder simply expects no
    // files.
    if (!fs::is_directory(dir, ec))
        return files;
    // The error_code forms end the walk at a failure instead of throwing. This runs on worker
    // threads, where an escaping exception would terminate the whole process.
    for (auto it = fs::recursive_directory_iterator(dir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // is_regular_file follows links, so a link to a regular file has to be ruled out by the
        // second test.
        if (!it->is_regular_file(ec) || it->is_symlink(ec))
            continue;
        files[fs::relative(it->path(), dir, ec).generic_string()] =
            Text(ReadWholeFile(it->path().string()));
    }
    return files;
}

// The environment of a run: the caller's, with the date and the locale fixed.
std::vector<std::string> RunEnvironment(const std::string& locale) {
    std::vector<std::string> env;
    // The list ends with a null pointer, and the variable itself can be null when the environment
    // was cleared.
    for (char** e = environ; e && *e; ++e) {
        const std::string_view v(*e);
        // The caller's own settings are dropped before ours are added, because with two entries of
        // one name it is not defined which of them the child sees. The "=" in the prefix keeps
        // variables whose names are merely longer.
        if (v.rfind("SOURCE_DATE_EPOCH=", 0) == 0 || v.rfind("LC_ALL=", 0) == 0)
            continue;
        env.emplace_back(v);
    }
    env.push_back("SOURCE_DATE_EPOCH=0");
    env.push_back("LC_ALL=" + locale);
    return env;
}

// Builds the null-terminated array that posix_spawn expects. The pointers lead into `strings`,
// which must therefore outlive the result and not be changed while it is in use.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

// Runs `zemo run -C DATA ARGS -- SCRIPT` in the fresh folder `work`, its standard output and
// error into files beside it; the script reads nothing from standard input.
RunResult RunOne(const std::string& zemo, const std::string& data, const fs::path& script,
                 const TestScriptHeader& header, const fs::path& work) {
    RunResult r;
    std::error_code ec;
    fs::create_directories(work, ec);
    if (ec) {
        r.failure = work.string() + ": cannot be made (" + ec.message() + ")";
        return r;
    }
    // These lie next to the working folder, not in it (3.stdout beside 3/), so that FilesBelow
    // does not count them among the files the script wrote.
    const fs::path outPath = work.string() + ".stdout", errPath = work.string() + ".stderr";
    std::vector<std::string> argv = {zemo, "run", "-C", data};
    argv.insert(argv.end(), header.args.begin(), header.args.end());
    argv.push_back("--");
    argv.push_back(script.string());
    std::vector<std::string> env = RunEnvironment(header.locale);
    // Taken only when both vectors are complete, since a later push_back could move the strings
    // and leave the pointers dangling.
    std::vector<char*> argp = Pointers(argv), envp = Pointers(env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // The child carries out the actions in the order they were added, so the files above are
    // opened before its directory changes.
    posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, zemo.c_str(), &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself and does not report it through errno.
    if (spawned != 0) {
        r.failure = zemo + ": cannot be started (" + std::strerror(spawned) + ")";
        return r;
    }
    int wstatus = 0;
    // A signal that arrives during the wait interrupts it without the child having ended, so the
    // wait is taken up again.
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    r.ran = true;
    // A child killed by a signal gets 128 plus the signal number, as in a shell: signal 11 gives
    // 139. A header can thus expect such an end too.
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    r.out = Text(ReadWholeFile(outPath.string()));
    r.err = Text(ReadWholeFile(errPath.string()));
    r.files = FilesBelow(work);
    return r;
}

// The files of a run that its test compares: those its header names, else all it wrote.
std::map<std::string, std::string> ComparedFiles(const RunResult& run,
                                                 const TestScriptHeader& header) {
    // The flag is asked, not whether the list is empty: a "# files:" line without names means that
    // no file is compared, while no such line means all of them.
    if (!header.hasFilesLine)
        return run.files;
    std::map<std::string, std::string> named;
    // A named file that the run did not write is left out here; Compare finds the gap and reports
    // it.
    for (const std::string& name : header.files)
        if (auto it = run.files.find(name); it != run.files.end())
            named.insert(*it);
    return named;
}

// Puts two blanks before each line and ends each with a newline, even when the text lacks the last
// one: "a\nb" becomes "  a\n  b\n".
std::string Indented(std::string_view text) {
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        out += "  ";
        out.append(text.substr(start, end - start));
        out += '\n';
        start = end + 1;
    }
    return out;
}

// The first byte at which two contents differ.
size_t FirstDifference(std::string_view a, std::string_view b) {
    // When one content is the beginning of the other, the result is the shorter length: "abc" and
    // "abcd" differ at 3. Positions count from 0.
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return i;
}

// `text` with every `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a `to` that contains `from` cannot make it
    // loop for ever. An empty `from` would match everywhere and is left alone.
    for (size_t at = 0; !from.empty() && (at = text.find(from, at)) != std::string::npos;
         at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

// `shownDir` is the folder as the user named it, for the messages of the runs.
void Compare(Outcome& o, const fs::path& dir, const std::string& shownDir,
             const TestScriptHeader& header) {
    const std::string outName = o.name + ".out";
    const std::optional<Bytes> expectedOut = ReadWholeFile((dir / outName).string());
    // A missing .out counts as a difference and not as a failed run, which is what lets an update
    // create it for a new script.
    if (!expectedOut)
        o.differences.push_back(outName + " is missing (zemo catalogue test --update writes it)");
    else if (const std::string diff =
                 UnifiedDiff(Text(expectedOut), o.run.out, outName, o.name + " (this run)");
             !diff.empty())
        o.differences.push_back("the output differs:\n" + diff);
    if (o.run.status != header.exitStatus) {
        // What the run said, naming the script as the user named its folder.
        const std::string said =
            Replaced(o.run.err, (dir / (o.name + ".zrun")).string(), shownDir + o.name + ".zrun");
        o.differences.push_back("exit status " + std::to_string(o.run.status) + ", expected " +
                                std::to_string(header.exitStatus) +
                                (said.empty() ? "" : "; it said:\n" + Indented(said)));
    }

    const fs::path filesDir = dir / (o.name + ".files");
    const std::map<std::string, std::string> expected = FilesBelow(filesDir);
    const std::map<std::string, std::string> written = ComparedFiles(o.run, header);
    const std::string folder = o.name + ".files/";
    // Three loops cover cases that do not overlap: expected files that are missing or differ,
    // written files without an expectation, and names from the header found on neither side.
    for (const auto& [name, bytes] : expected) {
        if (header.hasFilesLine &&
            std::find(header.files.begin(), header.files.end(), name) == header.files.end())
            continue;  // kept in the folder, not compared
        auto it = written.find(name);
        if (it == written.end()) {
            o.differences.push_back("the run wrote no file " + name);
        } else if (it->second != bytes) {
            // A line diff is shown only when both sides look like text; otherwise the position of
            // the first differing byte and both sizes are given.
            if (LooksLikeText(bytes) && LooksLikeText(it->second))
                o.differences.push_back(
                    "file " + name + " differs:\n" +
                    UnifiedDiff(bytes, it->second, folder + name, name + " (this run)"));
            else
                o.differences.push_back("file " + name + " differs from " + folder + name +
                                        " at byte " +
                                        std::to_string(FirstDifference(bytes, it->second)) + " (" +
                                        std::to_string(it->second.size()) + " bytes, " +
                                        std::to_string(bytes.size()) + " expected)");
        }
    }
    for (const auto& [name, bytes] : written)
        if (!expected.count(name))
            o.differences.push_back("the run wrote " + name + ", which " + folder + " lacks");
    if (header.hasFilesLine)
        for (const std::string& name : header.files)
            if (!written.count(name) && !expected.count(name))
                o.differences.push_back("the run wrote no file " + name);
}

// The script with its "# exit:" line saying `status` (added at its top when missing).
std::string WithExitLine(const std::string& script, int status) {
    std::istringstream in(script);
    std::string result, line;
    bool done = false;
    // getline drops the line end and does not tell whether the last line had one, so the loop adds
    // one to every line and the step after it takes back a surplus one.
    while (std::getline(in, line)) {
        if (!done && line.rfind("# exit:", 0) == 0) {
            line = "# exit: " + std::to_string(status);
            done = true;
        }
        result += line + "\n";
    }
    if (!script.empty() && script.back() != '\n')
        result.pop_back();
    // At the top the new line is certain to be among the leading comment lines that ReadTestHeader
    // reads: "show\n" with status 3 becomes "# exit: 3\nshow\n".
    return done ? result : "# exit: " + std::to_string(status) + "\n" + result;
}

// Writes what the run gave as the test's expectations; false (with why) when a file cannot be
// written.
bool Update(const Outcome& o, const fs::path& dir, const fs::path& script,
            const TestScriptHeader& header, std::string& why) {
    int error = 0;
    const auto save = [&](const fs::path& path, std::string_view bytes) {
        const Bytes data(bytes.begin(), bytes.end());
        if (SaveFileAtomically(path.string(), data, &error))
            return true;
        why = path.string() + ": cannot be written (" + std::strerror(error) + ")";
        return false;
    };
    if (!save(dir / (o.name + ".out"), o.run.out))
        return false;
    // The script itself is rewritten only when the status changed. This is done after all runs
    // have ended, so no child is reading it meanwhile.
    if (o.run.status != header.exitStatus) {
        const std::string text = Text(ReadWholeFile(script.string()));
        if (!save(script, WithExitLine(text, o.run.status)))
            return false;
    }
    const fs::path filesDir = dir / (o.name + ".files");
    const std::map<std::string, std::string> written = ComparedFiles(o.run, header);
    std::error_code ec;
    // Removes expected files that the run no longer writes. With a "# files:" line only the files
    // named there may go; others in the folder are kept, as Compare ignores them as well.
    for (const auto& [name, bytes] : FilesBelow(filesDir))
        if (!written.count(name) &&
            (!header.hasFilesLine ||
             std::find(header.files.begin(), header.files.end(), name) != header.files.end()))
            fs::remove(filesDir / name, ec);
    for (const auto& [name, bytes] : written) {
        // A name may contain folders, such as "a/b.csv", which must exist before the file is
        // saved.
        fs::create_directories((filesDir / name).parent_path(), ec);
        if (!save(filesDir / name, bytes))
            return false;
    }
    // is_empty gives false when the folder does not exist, so a test without files passes through
    // here untouched.
    if (written.empty() && fs::is_empty(filesDir, ec))
        fs::remove(filesDir, ec);
    return true;
}

// The scripts of `dir` by name, in name order.
std::vector<std::string> ScriptNames(const fs::path& dir, std::string& why) {
    std::vector<std::string> names;
    std::error_code ec;
    // `why` is set only on an error, and the caller takes a non-empty text as failure, so it must
    // be empty on entry.
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        if (it->path().extension() == ".zrun" && it->is_regular_file(ec))
            names.push_back(it->path().stem().string());
    }
    if (ec)
        why = "cannot be read (" + ec.message() + ")";
    // The order in which a directory lists its entries is unspecified; sorting makes the report
    // the same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

// The link leads to the executable of the running process, so the scripts are run by the same
// program that tests them.
std::string ThisProgram() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("zemo") : self.string();
}

// A folder of our own for the runs' working directories, removed at the end.
class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "zemo-test-XXXXXX").string();
        // mkdtemp replaces the X's in place, hence the writable string. On failure path_ stays
        // empty, which the caller checks for and the destructor skips.
        if (mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty())
            fs::remove_all(path_, ec);
    }
    // A copy would remove the folder while the other object still uses it.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

}  // namespace

TestScriptHeader ReadTestHeader(const std::string& script) {
    TestScriptHeader h;
    std::istringstream in(Text(ReadWholeFile(script)));
    // The header ends at the first line that does not begin with "#", so a setting further down
    // has no effect. Other comment lines are passed over, and when a key is repeated its last
    // value counts. An unreadable script gives the defaults.
    for (std::string line; std::getline(in, line) && line.rfind('#', 0) == 0;) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto value = [&](std::string_view key) -> std::optional<std::string> {
            if (line.rfind(key, 0) != 0)
                return std::nullopt;
            return line.substr(key.size());
        };
        if (auto v = value("# exit:")) {
            h.hasExitLine = true;
            h.exitStatus = std::atoi(v->c_str());
        } else if (auto a = value("# args:")) {
            h.args = Words(*a);
        } else if (auto f = value("# files:")) {
            h.hasFilesLine = true;
            h.files = Words(*f);
        } else if (auto l = value("# locale:")) {
            const std::vector<std::string> words = Words(*l);
            // Without a word after the key the default locale "C" stays.
            if (!words.empty())
                h.locale = words.front();
        }
    }
    return h;
}

int RunCatalogueTests(const CatalogueTestOptions& options, std::ostream& out, std::ostream& err) {
    // Both paths are made absolute because each child runs in a directory of its own, where a
    // relative path would lead elsewhere.
    const fs::path dir = fs::absolute(options.directory);
    const std::string data = fs::absolute(options.data.empty() ? options.directory : options.data)
                                 .lexically_normal()
                                 .string();
    std::string why;
    const std::vector<std::string> names = ScriptNames(dir, why);
    // A folder without scripts is an error, so that a mistyped path does not pass for a successful
    // test.
    if (!why.empty() || names.empty()) {
        err << "zemo: catalogue test: " << options.directory << ": "
            << (why.empty() ? "holds no script (NAME.zrun)" : why) << "\n";
        return 2;
    }
    const std::string shownDir =
        options.directory.back() == '/' ? options.directory : options.directory + "/";
    // Lives until the function returns, which is after the threads are joined, so no run loses its
    // folder.
    ScratchDir scratch;
    if (scratch.path().empty()) {
        err << "zemo: catalogue test: no folder for the runs in " << fs::temp_directory_path()
            << "\n";
        return 2;
    }
    const std::string zemo = options.zemo.empty() ? ThisProgram() : options.zemo;

    // Sized before the threads start: the vectors never grow while in use, and each element is
    // written by one thread only.
    std::vector<Outcome> outcomes(names.size());
    std::vector<TestScriptHeader> headers(names.size());
    std::atomic<size_t> next{0};
    const auto worker = [&] {
        // The atomic increment hands out each index once; a thread stops when it draws one past
        // the end.
        for (size_t i; (i = next++) < names.size();) {
            const fs::path script = dir / (names[i] + ".zrun");
            headers[i] = ReadTestHeader(script.string());
            outcomes[i].name = names[i];
            // The index names the working folder, which keeps the runs apart.
            outcomes[i].run =
                RunOne(zemo, data, script, headers[i], scratch.path() / std::to_string(i));
            if (outcomes[i].run.ran)
                Compare(outcomes[i], dir, shownDir, headers[i]);
        }
    };
    // A job count below 1 is taken as 1, and there are never more threads than scripts: 8 jobs for
    // 3 scripts give 3 threads.
    const size_t threads =
        std::clamp<size_t>(static_cast<size_t>(std::max(options.jobs, 1)), 1, names.size());
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread does a share of the work itself.
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    // The outcomes may be read only after this, when all writing to them is over.
    for (std::thread& t : pool) t.join();

    size_t agree = 0, differ = 0, failed = 0, updated = 0;
    for (size_t i = 0; i < outcomes.size(); ++i) {
        const Outcome& o = outcomes[i];
        if (!o.run.ran) {
            ++failed;
            out << "ERROR " << o.name << ": " << o.run.failure << "\n";
        } else if (o.differences.empty()) {
            ++agree;
            out << "ok    " << o.name << "\n";
        } else if (options.update) {
            // Updates are made here one after another, on the calling thread, and only for scripts
            // that differ; expectations that agree are not touched.
            if (Update(o, dir, dir / (o.name + ".zrun"), headers[i], why)) {
                ++updated;
                out << "wrote " << o.name << "\n";
            } else {
                ++failed;
                out << "ERROR " << o.name << ": " << why << "\n";
            }
        } else {
            ++differ;
            out << "FAIL  " << o.name << "\n";
            for (const std::string& d : o.differences)
                out << d << (d.empty() || d.back() != '\n' ? "\n" : "");
        }
    }
    out << names.size() << (names.size() == 1 ? " script: " : " scripts: ") << agree << " agree";
    if (differ)
        out << ", " << differ << " differ";
    if (updated)
        out << ", " << updated << " updated";
    if (failed)
        out << ", " << failed << " could not run";
    out << "\n";
    out.flush();
    // A failure outweighs differences: one script that could not run and two that differ give 2.
    // When updating, `differ` stays 0, so the status is 0 if everything was written.
    if (failed)
        return 2;
    return differ ? 1 : 0;
}

}  // namespace zemo
