#pragma once
// `zemo catalogue test DIR`: a catalogue publisher's regression tests. Every NAME.zrun of DIR is
// a script as `zemo run` takes it, run on the data directory in a fresh working directory of its
// own; what it prints must equal NAME.out, its exit status the one its header expects, and the
// files it writes those of NAME.files/. Each difference is shown as a unified diff, then a
// summary line; --update writes the expected files from the runs instead.
//
// A script's first comment lines may say
//     # exit: N          the exit status expected (default 0)
//     # args: -a -s .    options of `zemo run` before the script
//     # files: A B       the files compared (default: every file the run writes)
//     # locale: NAME     the locale of the run (default C)
// Every run has SOURCE_DATE_EPOCH=0 (today is "Jan 01 1970"), so its output is the same on any
// day and machine.
//
//     CatalogueTestOptions o;  o.directory = "tests";  o.data = ".";  o.jobs = 4;
//     int status = RunCatalogueTests(o, std::cout, std::cerr);   // 0 all agree, 1 not, 2 error

#include <ostream>
#include <string>
#include <vector>

namespace zemo {

struct CatalogueTestOptions {
    std::string directory;  // the scripts' folder
    std::string data;       // the data directory of the runs; empty: `directory`
    bool update = false;    // write NAME.out, NAME.files/ and the exit line from the runs
    int jobs = 1;           // runs at a time
    std::string zemo;       // the program that runs a script; empty: this process's program
};

// What the header of a script asks for.
struct TestScriptHeader {
    int exitStatus = 0;
    bool hasExitLine = false;
    std::vector<std::string> args;
    bool hasFilesLine = false;
    std::vector<std::string> files;
    std::string locale = "C";
};
TestScriptHeader ReadTestHeader(const std::string& script);

// Runs the tests; 0 when every script agrees (or, with update, every expectation was written),
// 1 when one differs, 2 when the tests could not run (no scripts, a folder that cannot be
// read, a run that cannot start).
int RunCatalogueTests(const CatalogueTestOptions& options, std::ostream& out, std::ostream& err);

}  // namespace zemo
