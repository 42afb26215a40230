// One document of a main window, shown as a tab: its editor, its file and format, whether it is
// modified, and the watch on its file. The window works on the tab in front; a tab dragged out of
// its bar moves with all of this into a window of its own.
#pragma once

#include <QWidget>
#include <string>

#include "storage/DiskStamp.h"
#include "storage/DocumentFile.h"

class EditorWidget;
class QFileSystemWatcher;

class DocumentTab : public QWidget {
    Q_OBJECT
public:
    explicit DocumentTab(QWidget* parent = nullptr);
    ~DocumentTab() override;

    EditorWidget* editor() const { return editor_; }
    QFileSystemWatcher* watcher() const { return watcher_; }
    // Untitled and unmodified: a file opened may take its place.
    bool isBlank() const { return file.path.empty() && !modified; }
    // Whether the tab holds the file `path` names (native bytes), reached by any path: the same device
    // and inode, or (when either cannot be looked at) the same absolute path with links resolved.
    bool holds(const std::string& path) const;

    DocumentFile file;
    DiskStamp dismissed;  // the file as it was when the user kept the text over a change
    bool modified = false;
    bool diskCheckWanted = false;  // the file changed on the disk while the tab was not in front

private:
    EditorWidget* editor_;
    QFileSystemWatcher* watcher_;
};

// The same file by two paths: the same device and inode, else the same resolved absolute path.
bool sameFile(const std::string& a, const std::string& b);
