// Saving scaled JPEG copies of the listed photos into a chosen folder. A copy
// never replaces a listed photo nor another copy of the same run, and copies
// that could not be made or written are reported once the run has ended and
// every copy it handed over has been written.
#include "workspace/MainWindow.h"

#include "workspace/FitRule.h"
#include "workspace/UnusedName.h"

#include "toolkit/core/LongLoop.h"
#include "toolkit/core/MainThreadCall.h"
#include "toolkit/core/Strings.h"
#include "toolkit/files/FileName.h"
#include "toolkit/files/FolderNames.h"
#include "toolkit/files/PosixFile.h"
#include "toolkit/pictures/PictureWrites.h"
#include "toolkit/windows/DialogHost.h"
#include "toolkit/windows/FolderItemDialog.h"

#include <cerrno>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_set>
#include <utility>

// One run of saves into one folder. A copy never replaces a listed photo, nor
// a copy written earlier in the run: that one keeps its name and the later one
// takes the next name that neither holds. Each copy is written whole beside its
// name first; only then does a file that was in the folder before the run go
// to the trash and the copy take its name. One the trash refuses stays, and the
// copy takes the next name. What could not be saved, and what went to the
// trash, is told when the run ends.
//
// Files are known by their names as the folder tells names apart (ignoring
// case where it folds case), and by their inodes where those hold, so that
// neither FUSE disks, whose inode numbers differ by spelling, nor other
// spellings of a name on a case-folding disk let a copy take a listed photo's
// or an earlier copy's place.
class MainWindow::SaveRun {
  public:
    SaveRun(tk::Listbox& list, tk::Ref<tk::FolderItem> folder)
        : list_(list), folder_(std::move(folder)), names_(folder_->nativePath()),
          present_(names_.entryKeys()) {}

    // Writes picture, the copy of a listed photo (nil when it could not be
    // read), under name or the next name free for it, unless name is a listed
    // photo's.
    void save(const std::string& name, const tk::Ref<tk::Picture>& picture) {
        if (!picture) {
            ++unreadable_;
            return;
        }
        // Photos may have been added, removed or renamed while the run went on.
        collectListed();
        const tk::Ref<tk::FolderItem> copy = folder_->Child(tk::numberedName(name, 1));
        if (!copy) {
            ++unwritable_; // a name no file can have in the chosen folder
            return;
        }
        // The source is a listed photo: its own name is refused for its copy.
        if (isListed(*copy)) {
            ++protected_;
            return;
        }
        // A name that was free when the run began, and that no copy of the run
        // holds or is on its way to, is this copy's: it is put in place as soon
        // as it is written, without waiting here on the disk.
        if (const std::optional<std::string> free = freeName(name)) {
            const std::string key = names_.key(*free);
            onTheirWay_.insert(key);
            writes_.WriteBeside(
                folder_->Child(*free)->nativePath(), picture,
                [this, name, key, free](tk::PictureWrites::Written file) {
                    onTheirWay_.erase(key);
                    if (file && file->placed())
                        noteCopy(*free);
                    else
                        place(name, std::move(file)); // another entry took the name meanwhile
                },
                tk::PictureWrites::Placing::atPath);
            return;
        }
        writes_.WriteBeside(copy->nativePath(), picture,
                            [this, name](tk::PictureWrites::Written file) { place(name, std::move(file)); });
    }

    // The file of row r's photo; nil when it no longer exists. A photo deleted
    // from its folder gives no copy and no word; one whose folder or disk is
    // gone (a stick pulled) is told when the run ends.
    tk::Ref<tk::FolderItem> sourceOf(int r) {
        tk::Ref<tk::FolderItem> f = tk::RuntimeGetFolderItem(list_.Cell(r, 1), 0);
        if (f && f->Exists() && !f->Directory())
            return f;
        if (f && !f->Exists() && !f->Parent()->Directory())
            ++lost_;
        return nullptr;
    }

    // Once every copy handed over has been written. Nothing is told once the
    // application quits: the user has left the run.
    void tell() {
        writes_.Wait();
        tk::posix::syncFolder(folder_->nativePath()); // the copies' names, all at once
        if (tk::applicationQuitting())
            return;
        tellCount(protected_, "1 copy was not saved, because it would have replaced a photo in the list.",
                  " copies were not saved, because they would have replaced photos in the list.");
        tellCount(lost_, "1 copy was not saved, because its photo could no longer be found.",
                  " copies were not saved, because their photos could no longer be found.");
        tellCount(unreadable_, "1 photo could not be read, so no copy of it was saved.",
                  " photos could not be read, so no copies of them were saved.");
        tellCount(unwritable_, "1 copy could not be written to the chosen folder.",
                  " copies could not be written to the chosen folder.");
        tellCount(trashed_, "1 file of the same name was moved to the trash.",
                  " files of the same names were moved to the trash.");
    }

  private:
    using FileIdentity = std::pair<std::uint64_t, std::uint64_t>;

    // Tells how many there were, in the sentence for one when there was one.
    static void tellCount(int count, const char* one, const char* many) {
        if (count == 1)
            tk::RuntimeMsgBox(one);
        else if (count > 1)
            tk::RuntimeMsgBox(tk::StringStrInt32(count) + many);
    }

    // The first of the name and its numbered names that no copy of the run
    // holds or is on its way to, when the folder held none of its spellings
    // when the run began; nothing when it did (an older file may have to go
    // to the trash first, once the copy is written).
    std::optional<std::string> freeName(const std::string& name) const {
        for (int n = 1;; ++n) {
            const std::string numbered = tk::numberedName(name, n);
            const std::string key = names_.key(numbered);
            if (copies_.count(key) || onTheirWay_.count(key))
                continue;
            if (present_.count(key))
                return std::nullopt;
            return numbered;
        }
    }

    void noteCopy(const std::string& name) {
        copies_.insert(names_.key(name));
        if (const auto placed = names_.inodesHold() ? folder_->Child(name)->identity() : std::nullopt)
            copyFiles_.insert(*placed);
    }

    // Puts a copy written whole under name, or the next name that is free or
    // can be made free: neither a listed photo's, nor a copy's of this run,
    // nor a folder's, nor an older file's that the trash refuses.
    void place(const std::string& name, tk::PictureWrites::Written file) {
        if (!file) {
            ++unwritable_; // an older file of its name stays where it was
            return;
        }
        collectListed();
        std::set<std::string> refused; // names an entry took meanwhile
        for (;;) {
            const std::string chosen = unusedName(name, [&](const std::string& n) {
                const std::string key = names_.key(n);
                if (copies_.count(key) || onTheirWay_.count(key) || refused.count(key))
                    return true;
                // Free then, so free now unless something else made it (which placing it tells).
                if (!present_.count(key))
                    return false;
                const tk::Ref<tk::FolderItem> item = folder_->Child(n);
                if (!item || !item->Exists())
                    return !item;
                return isListed(*item) || isCopy(*item) || item->Directory() || !moveToTrash(item);
            });
            const tk::Ref<tk::FolderItem> copy = folder_->Child(chosen);
            if (file->place(copy->nativePath(), false, tk::posix::PendingFile::FolderSync::later)) {
                noteCopy(chosen);
                return;
            }
            if (errno != EEXIST) {
                ++unwritable_;
                return;
            }
            refused.insert(names_.key(chosen));
        }
    }

    // The files of the listed photos, read again whenever rows or their paths
    // have changed: their inodes, and the names of those in the chosen folder.
    void collectListed() {
        if (collectedAt_ == list_.CellsRevision())
            return;
        collectedAt_ = list_.CellsRevision();
        listed_.clear();
        listedHere_.clear();
        std::map<std::string, bool> inFolder; // by the photos' folders
        for (int row = 0; row < list_.ListCount(); ++row) {
            const tk::Ref<tk::FolderItem> photo = tk::RuntimeGetFolderItem(list_.Cell(row, 1));
            if (!photo)
                continue;
            if (auto file = photo->identity())
                listed_.insert(*file);
            const std::string folder = photo->Parent() ? photo->Parent()->nativePath() : "";
            auto known = inFolder.find(folder);
            if (known == inFolder.end())
                known = inFolder.emplace(folder, names_.isThisFolder(folder)).first;
            if (known->second)
                listedHere_.insert(names_.key(photo->Name()));
        }
    }

    // Whether item, an entry of the chosen folder, is a listed photo: by its
    // name, or, where inode numbers hold, by its inode (a link to one).
    bool isListed(const tk::FolderItem& item) const {
        if (listedHere_.count(names_.key(item.Name())))
            return true;
        const auto file = names_.inodesHold() ? item.identity() : std::nullopt;
        return file && listed_.count(*file);
    }

    // Whether item leads to a copy of this run (a link to one), where inode numbers hold.
    bool isCopy(const tk::FolderItem& item) const {
        const auto file = names_.inodesHold() ? item.identity() : std::nullopt;
        return file && copyFiles_.count(*file);
    }

    // A file that was in the folder before the run goes to the trash, unless it
    // is a folder; False when it stays where it is.
    bool moveToTrash(const tk::Ref<tk::FolderItem>& item) {
        if (item->Directory())
            return false;
        const std::string before = item->nativePath();
        item->MoveFileTo(tk::SpecialFolder::Trash());
        if (item->nativePath() == before)
            return false;
        ++trashed_;
        return true;
    }

    tk::Listbox& list_;
    const tk::Ref<tk::FolderItem> folder_;
    const tk::FolderNames names_;              // how the chosen folder tells names apart
    std::optional<std::uint64_t> collectedAt_; // the list's revision listed_ was read at
    std::set<FileIdentity> listed_;
    std::set<std::string> listedHere_; // the keys of the listed photos' names in the chosen folder
    // The keys of the names in the chosen folder when the run began: on a FUSE
    // disk each look-up of a name waits on its driver, and most names are new.
    const std::unordered_set<std::string> present_;
    std::set<std::string>
        onTheirWay_;               // the keys of the names copies are being written to, to be placed there
    std::set<std::string> copies_; // the keys of the names of the copies this run has written
    std::set<FileIdentity> copyFiles_; // and their files
    int protected_ = 0;
    int lost_ = 0;       // sources whose folder is gone
    int unreadable_ = 0; // sources that hold no picture, or whose pixels did not decode
    int unwritable_ = 0;
    int trashed_ = 0;
    // Last, so that it goes first: its writes end while what they count is still here.
    tk::PictureWrites writes_;
};

tk::Ref<tk::Picture> MainWindow::scaleForSaving(tk::Ref<tk::Picture> p) {
    if (!p)
        return nullptr;
    auto canvas = Canvas1();
    const int w = p->Width(), h = p->Height();
    const Fit fit = fitRule(w, h, canvas->Width(), canvas->Height());
    tk::Ref<tk::Picture> r = tk::newPicture(fit.width, fit.height, 32);
    // A photo whose pixels cannot be decoded after all gives no copy, not a blank one.
    const bool drawn = fit.scaled ? r->Graphics()->DrawPicture(p, 0, 0, fit.width, fit.height, 0, 0, w, h)
                                  : r->Graphics()->DrawPicture(p, 0, 0);
    return drawn ? r : nullptr;
}

// Writes the copy of the selected row r (already made the list's selection)
// under the name Label3 shows.
void MainWindow::saveSelectedRow(int r, SaveRun& run) {
    if (tk::Ref<tk::FolderItem> f = run.sourceOf(r))
        run.save(Label3()->Text(), scaleForSaving(f->OpenAsPicture()));
}

std::vector<std::uint64_t> MainWindow::selectedRows(tk::Listbox& list) {
    std::vector<std::uint64_t> rows;
    tk::LongLoop longLoop;
    for (int i = 0; i <= list.ListCount() - 1; ++i) {
        if (list.Selected(i))
            rows.push_back(list.RowID(i));
        tk::backgroundTasks();
    }
    return rows;
}

void MainWindow::saveAllPhotos() {
    auto list = ListBox1();
    const std::vector<std::uint64_t> rows = selectedRows(*list);
    if (rows.empty()) {
        tk::RuntimeMsgBox("Select photo(s) to save in the Images list.");
        return;
    }
    auto dialog = tk::makeRef<tk::SelectFolderDialog>();
    dialog->ActionButtonCaption = "Select";
    dialog->PromptText = "Choose a location to save the photos.";
    saveF = dialog->ShowModal();
    if (!saveF)
        return;
    const std::string noted = bottomLeftLabel()->Text();
    bottomLeftLabel()->setText(cancelHint);
    SaveRun run(*list, saveF);
    {
        tk::LongLoop longLoop;
        for (std::uint64_t row : rows) {
            // Rows may have come and gone in the pauses; one removed before its turn is not saved.
            const int r = list->RowWithID(row);
            if (r < 0)
                continue;
            list->setListIndex(r);
            if (tk::getUserCancelled())
                break;
            saveSelectedRow(r, run);
            tk::backgroundTasks();
        }
    }
    bottomLeftLabel()->setText(noted);
    run.tell();
}

void MainWindow::savePhoto() {
    auto dialog = tk::makeRef<tk::SelectFolderDialog>();
    dialog->ActionButtonCaption = "Select";
    tk::Ref<tk::FolderItem> folder = dialog->ShowModal();
    if (!folder)
        return;
    ProgressWheel1()->setVisible(true);
    auto list = ListBox1();
    SaveRun run(*list, folder);
    {
        tk::LongLoop longLoop;
        for (int j = 0; j <= list->ListCount() - 1; ++j) {
            if (list->Selected(j))
                if (tk::Ref<tk::FolderItem> f = run.sourceOf(j))
                    run.save(f->Name(), scaleForSaving(f->OpenAsPicture()));
            tk::backgroundTasks();
        }
    }
    ProgressWheel1()->setVisible(false);
    run.tell();
}

// Nothing starts Thread2; started, it saves every row into saveF, each step
// that touches a control carried out on the main thread.
void MainWindow::Thread2_Run(tk::Thread&) {
    tk::Ref<tk::FolderItem> folder;
    std::string noted;
    std::unique_ptr<SaveRun> run;
    tk::runOnMainThread([&] {
        folder = saveF;
        if (!folder)
            return;
        ListBox1()->setListIndex(0);
        noted = bottomLeftLabel()->Text();
        bottomLeftLabel()->setText(cancelHint);
        ProgressWheel1()->setVisible(true);
        run = std::make_unique<SaveRun>(*ListBox1(), folder);
    });
    if (!folder)
        return;
    tk::LongLoop longLoop;
    for (int i = 0;; ++i) {
        bool more = false;
        tk::runOnMainThread([&] { more = i <= ListBox1()->ListCount() - 1; });
        if (!more || tk::getUserCancelled())
            break;
        tk::runOnMainThread([&] {
            ListBox1()->setListIndex(i);
            saveSelectedRow(i, *run);
        });
        tk::backgroundTasks();
    }
    tk::runOnMainThread([&] {
        ProgressWheel1()->setVisible(false);
        bottomLeftLabel()->setText(noted);
        run->tell();
    });
}
