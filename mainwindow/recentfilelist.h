#pragma once
// The recent-file list of the File menu: at most four entries, mnuMRU(0) to mnuMRU(3), newest
// first, above the separator mnuFileBar5; each shows its file's name and holds its path. It is
// kept in the settings section "MRUFiles" under the keys "0" to "3". Opening an entry is the
// project documents' job (DocumentManager::OpenRecentFile).
#include <QObject>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;

namespace bym {

class RecentFileList {
public:
  // The list lives in `menu` from its first entry `first` down to the separator `bar`; a click
  // on entry k runs `onClick(k)`. `owner` owns the entries the list adds.
  void Attach(QObject* owner, QMenu* menu, QAction* first, QAction* bar, std::function<void(int)> onClick);

  void AddRecentFile(const std::string& path);
  int FindRecentFile(const std::string& path) const;
  void InsertRecentFile(const std::string& path);
  static std::string FileNameOnly(const std::string& path);
  void MoveRecentFileToTop(const std::string& caption, int index, const std::string& path);
  void LoadRecentFiles();
  void SaveRecentFiles();
  // Takes out one entry; the entries below it move up.
  void RemoveRecentFile(int index);

  // The file name shown and the path held by entry `index`.
  std::string CaptionOf(int index) const;
  std::string PathOf(int index) const;

  // The index of the last entry; -1 while the list is empty.
  int32_t RecentFileCount = -1;
  // The entries, mnuMRU(0) first.
  std::vector<QAction*> mnuMRU;

private:
  QObject* owner_ = nullptr;
  QMenu* menu_ = nullptr;
  QAction* bar_ = nullptr;
  std::function<void(int)> onClick_;
};

}  // namespace bym
