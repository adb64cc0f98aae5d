/*
 * Keeps the File menu's recent files as menu actions, each holding its caption in a "Caption"
 * property and its path as its data, with RecentFileCount the index of the last shown entry.
 * AddRecentFile either inserts a path at the top, shifting the others down, or moves an entry
 * already listed to the top. LoadRecentFiles and SaveRecentFiles carry the list to and from the
 * settings. Attach must run first, since every other call uses the menu, separator and first entry
 * it stores.
 */
#include "mainwindow/recentfilelist.h"

#include <QAction>
#include <QMenu>

#include <filesystem>

#include "core/errorhandler.h"
#include "platform/runtime/settings.h"

namespace bym {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMruFiles = "MRUFiles";
// An index, not a count: entries 0 to 3, four at most.
constexpr int kMaxRecentIndex = 3;

QString Q(const std::string& text) { return QString::fromStdString(text); }

void SetEntry(QAction* entry, const std::string& caption, const std::string& path) {
  entry->setProperty("Caption", Q(caption));
  entry->setData(Q(path));
  QString text = Q(caption);
  // In a menu text a lone '&' marks a shortcut letter; doubling it shows the name as it is, while
  // the Caption property keeps it undoubled.
  text.replace('&', "&&");
  entry->setText(text);
}

std::string CaptionOf(const QAction* entry) { return entry->property("Caption").toString().toStdString(); }
std::string TagOf(const QAction* entry) { return entry->data().toString().toStdString(); }

}  // namespace

void RecentFileList::Attach(QObject* owner, QMenu* menu, QAction* first, QAction* bar,
                            std::function<void(int)> onClick) {
  owner_ = owner;
  menu_ = menu;
  bar_ = bar;
  onClick_ = std::move(onClick);
  mnuMRU = {first};
  // Hidden until the list has an entry.
  first->setVisible(false);
  first->setProperty("Caption", first->text());
  bar->setVisible(false);
}

std::string RecentFileList::CaptionOf(int index) const { return bym::CaptionOf(mnuMRU[static_cast<size_t>(index)]); }
std::string RecentFileList::PathOf(int index) const { return TagOf(mnuMRU[static_cast<size_t>(index)]); }

void RecentFileList::AddRecentFile(const std::string& path) {
  const int i = FindRecentFile(path);
  if (i == -1) InsertRecentFile(path);
  else MoveRecentFileToTop(CaptionOf(i), i, PathOf(i));
  bar_->setVisible(true);
}

int RecentFileList::FindRecentFile(const std::string& path) const {
  const QString wanted = Q(path).toUpper();
  // Paths are compared in upper case, so two spellings of one path differing only in case count as
  // one file; with the list empty (count -1) nothing is checked.
  for (int i = 0; i <= RecentFileCount && i < static_cast<int>(mnuMRU.size()); ++i) {
    if (mnuMRU[static_cast<size_t>(i)]->data().toString().toUpper() == wanted) return i;
  }
  return -1;
}

void RecentFileList::InsertRecentFile(const std::string& path) {
  // A full list grows no further: the shift below overwrites entry 3 with entry 2, dropping the
  // oldest file.
  if (RecentFileCount < kMaxRecentIndex) {
    ++RecentFileCount;
    // Entry 0 is the one Attach was given, so only later indexes are created, and only when no
    // action exists there yet. Example: the second file raises the count from 0 to 1 and adds
    // mnuMRU(1).
    if (RecentFileCount != 0 && static_cast<int>(mnuMRU.size()) <= RecentFileCount) {
      QAction* entry = new QAction(owner_);
      entry->setObjectName("mnuMRU");
      entry->setProperty("Index", RecentFileCount);
      menu_->insertAction(bar_, entry);
      // Copied so each entry's click reports its own position.
      const int index = RecentFileCount;
      QObject::connect(entry, &QAction::triggered, owner_, [this, index] { onClick_(index); });
      mnuMRU.push_back(entry);
    }
    mnuMRU[static_cast<size_t>(RecentFileCount)]->setVisible(true);
  }
  // Copies from the bottom up, so each entry is read before it is overwritten.
  for (int i = RecentFileCount; i >= 1; --i) SetEntry(mnuMRU[static_cast<size_t>(i)], CaptionOf(i - 1), PathOf(i - 1));
  // A file that cannot be found (its folder removed, its disk not mounted) has no name of its
  // own to look up; it shows the name its path ends in, and choosing it says it is gone.
  std::string caption = FileNameOnly(path);
  if (caption.empty()) caption = fs::path(path).filename().string();
  SetEntry(mnuMRU[0], caption, path);
}

std::string RecentFileList::FileNameOnly(const std::string& path) {
  return IgnoreErrors([&]() -> std::string {
           std::error_code ec;
           // A missing file gives an empty name, as does any error the lookup throws.
           if (path.empty() || !fs::exists(path, ec)) return {};
           return fs::path(path).filename().string();
         })
      .value_or("");
}

void RecentFileList::MoveRecentFileToTop(const std::string& caption, int index, const std::string& path) {
  // Only entries above `index` move down; those below it keep their places.
  for (int i = index; i >= 1; --i) SetEntry(mnuMRU[static_cast<size_t>(i)], CaptionOf(i - 1), PathOf(i - 1));
  SetEntry(mnuMRU[0], caption, path);
}

void RecentFileList::LoadRecentFiles() {
  std::vector<std::string> paths;
  // The list holds four entries at most; keys beyond would be dropped by the adding anyway.
  for (int key = 0; key <= kMaxRecentIndex; ++key) {
    const std::string path = plat::GetSetting(kMruFiles, std::to_string(key), "");
    // An empty key ends the reading, so keys after a gap are not read.
    if (path.empty()) break;
    paths.push_back(path);
  }
  // Key 0 is the newest, so adding from the last key leaves it on top.
  for (auto it = paths.rbegin(); it != paths.rend(); ++it) AddRecentFile(*it);
}

void RecentFileList::SaveRecentFiles() {
  for (int i = 0; i <= RecentFileCount; ++i) plat::SaveSetting(kMruFiles, std::to_string(i), PathOf(i));
  // A list that shrank leaves no stale entries behind it.
  for (int i = RecentFileCount + 1; i <= kMaxRecentIndex; ++i) plat::DeleteSetting(kMruFiles, std::to_string(i));
}

void RecentFileList::RemoveRecentFile(int index) {
  if (index < 0 || index > RecentFileCount) return;
  for (int i = index; i < RecentFileCount; ++i) SetEntry(mnuMRU[static_cast<size_t>(i)], CaptionOf(i + 1), PathOf(i + 1));
  // Entry 0 is never deleted: emptied, it is cleared and hidden with the separator.
  if (RecentFileCount > 0) {
    QAction* last = mnuMRU.back();
    mnuMRU.pop_back();
    menu_->removeAction(last);
    last->deleteLater();
  } else {
    SetEntry(mnuMRU[0], "", "");
    mnuMRU[0]->setVisible(false);
    bar_->setVisible(false);
  }
  --RecentFileCount;
}

}  // namespace bym
