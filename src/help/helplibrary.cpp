/*
 * Runs the single help instance a program may have, from loading its file to showing pages in the
 * viewer. Creation must succeed before requests do anything, and destroying the instance ends that
 * again. Requests pick a panel by name, number or menu item and end in Show; links followed in the
 * viewer come back through ShowKey, and an unknown panel gets a page that says so.
 */
#include "help/helplibrary.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "common/programtexts.h"

namespace zemo {

namespace {
constexpr HelpInstance kTheInstance = 1;  // one instance at a time
}

uint32_t HelpFileLibrary::XHCREATEHELPINSTANCE(const HelpInstanceData& data,
                                               HelpInstance& instance) {
    lastError_.clear();
    lastDamaged_ = false;
    const std::string path = directory_ + data.helpFile;
    struct stat st {};
    // Looking before loading gives a missing file a message that names the directory, and keeps
    // directories, pipes and devices from being opened.
    if (::stat(path.c_str(), &st) != 0) {
        lastError_ =
            errno == ENOENT
                ? data.helpFile + ": not found in " +
                      (directory_.empty() ? std::string("the working directory") : directory_)
                : path + ": " + std::strerror(errno);
        return kHelpFileUnreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        lastError_ = path + ": is not a plain file";
        return kHelpFileUnreadable;
    }
    HelpFileError error;
    std::optional<HelpFile> file = HelpFile::Load(path, error);
    if (!file) {
        lastError_ = error.Text(path);
        lastDamaged_ = !error.unreadable;
        return lastDamaged_ ? kHelpFileDamaged : kHelpFileUnreadable;
    }
    // The members change only after a successful load, so a failed creation leaves an earlier
    // instance working.
    file_ = std::move(file);
    file_->SetIndexTitle(data.words.indexTitle);
    data_ = data;
    viewer_.SetWords(data.title, data.words);
    instance_ = kTheInstance;
    instance = instance_;
    return 0;
}

void HelpFileLibrary::XHCALLQRV(HelpInstance instance, uint16_t request, const HelpParam& first,
                                uint32_t second) {
    // instance_ is 0 while no instance lives, so a handle of 0 must be refused explicitly or it
    // would match.
    if (instance == 0 || instance != instance_ || !file_)
        return;
    if (request == kQrvShowIndex) {
        Show(file_->IndexPage());
    } else if (request == kQrvShowPanel && second == 1) {
        const HelpPanel* panel = file_->FindName(first.name);
        if (panel)
            Show(file_->Page(*panel));
        else
            ShowMissing(first.name.substr(0, first.name.find_last_not_of(' ') + 1));
    } else if (request == kQrvShowPanel) {
        // Any second value other than 1 means the panel is asked for by number.
        const HelpPanel* panel = file_->FindNumber(first.number);
        if (panel)
            Show(file_->Page(*panel));
        else
            ShowMissing(std::to_string(first.number));
    }
}

bool HelpFileLibrary::MenuItemHelp(HelpInstance instance, uint16_t menu, uint16_t item) {
    if (instance == 0 || instance != instance_ || !file_)
        return false;
    for (const MenuHelpTable& table : data_.MainHelpTable) {
        if (table.menu != menu)
            continue;
        for (const MenuHelpItem& entry : table.items) {
            if (entry.item == item) {
                // The first matching entry wins. The result is true even if the file lacks the
                // panel, since the user then sees the page saying so.
                XHCALLQRV(instance, kQrvShowPanel, HelpParam::Number(entry.panel), 0);
                return true;
            }
        }
    }
    return false;
}

void HelpFileLibrary::XHDESTROYHELPINSTANCE(HelpInstance instance) {
    if (instance == 0 || instance != instance_)
        return;
    viewer_.CloseHelp();
    instance_ = 0;
    file_.reset();
}

void HelpFileLibrary::Show(const HelpPage& page) {
    // The callback holds this object's address, so the library must outlive the viewer's use of
    // the page.
    viewer_.ShowPage(page, [this](const std::string& key) { ShowKey(key); });
}

void HelpFileLibrary::ShowKey(const std::string& key) {
    if (!file_)
        return;
    // Tested first because a file without an index panel has no such key, though IndexPage can
    // still make a list.
    if (key == kHelpIndexKey) {
        Show(file_->IndexPage());
    } else if (const HelpPanel* panel = file_->FindKey(key)) {
        Show(file_->Page(*panel));
    } else {
        ShowMissing(key);
    }
}

void HelpFileLibrary::ShowMissing(const std::string& key) {
    HelpPage page;
    page.key = key;
    const HelpWords& words = data_.words;
    page.title = words.missingTitle;
    const std::string text = FillIn(words.missingText, {key});
    // The index link can always be followed, so this page never leads to another one like it.
    page.body = {HelpSpan{text, {}}, HelpSpan{words.missingLink, kHelpIndexKey}, HelpSpan{".", {}}};
    Show(page);
}

}  // namespace zemo
