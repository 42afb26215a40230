/*
 * Builds the tab around its editor and decides whether two paths name one file, which holds() uses
 * for the tab's own file.
 */
#include "shell/DocumentTab.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QVBoxLayout>
#include <sys/stat.h>

#include "editor/EditorWidget.h"

namespace {

// The absolute path with its folder's links resolved (the file itself may not exist yet).
QString resolved(const std::string& path) {
    const QFileInfo info(QFile::decodeName(QByteArray::fromStdString(path)));
    // Empty for a file that does not exist; then only the folder is resolved and the name is
    // appended. cleanPath() removes the doubled slash this gives for a file in the root folder.
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty()) return canonical;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QDir::cleanPath((folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName());
}

}  // namespace

bool sameFile(const std::string& a, const std::string& b) {
    // An untitled document has no path, so it matches nothing, not even another untitled one.
    if (a.empty() || b.empty()) return false;
    struct stat sa, sb;
    // stat() follows symbolic links, and hard links share an inode, so both count as the same
    // file.
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return resolved(a) == resolved(b);
}

DocumentTab::DocumentTab(QWidget* parent)
    : QWidget(parent),
      editor_(new EditorWidget(this)),
      watcher_(new QFileSystemWatcher(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor_);
    setFocusProxy(editor_);
}

DocumentTab::~DocumentTab() = default;

bool DocumentTab::holds(const std::string& path) const { return sameFile(file.path, path); }
