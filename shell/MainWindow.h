// A main window: its documents as tabs (each a DocumentTab with its EditorWidget), with the menus,
// the status bar, the title and the file commands, which work on the tab in front. Every window of
// the process is one of these; the Application opens and counts them.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/FindDialog.h"
#include "storage/DocumentFile.h"
#include "storage/DocumentLoader.h"
#include "textfile/Encoding.h"

class EditorWidget;
class FindPattern;
class QAction;
class QActionGroup;
class QFileSystemWatcher;
class QLabel;
class QMenu;
class QProgressBar;
class QTimer;
class DocumentTab;
class DocumentTabs;
class StatusParts;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The tab in front: its editor, file and whether it is modified.
    EditorWidget* editor() const { return editor_; }
    const DocumentFile& file() const;
    bool isModified() const;
    bool isBusy() const { return busy_ > 0; }
    // One untitled, unmodified tab with nothing under way: a file handed over may take its place.
    bool isBlank() const;

    // The tabs.
    int tabCount() const;
    int currentTab() const;
    DocumentTab* tab(int index) const;
    void setCurrentTab(int index);
    DocumentTabs* tabWidget() const { return tabs_; }
    // The tab holding the file `path` names, reached by any path (null: none).
    DocumentTab* tabHolding(const std::string& path) const;
    // The window (of all of them) with a tab holding that file (null: none).
    static MainWindow* windowHolding(const std::string& path);
    // Closes tab `index` after the save-changes question; the last one closes the window.
    bool closeTab(int index);
    // Moves tab `index` into a new window of its own at `globalPos` (not the only tab); returns it.
    MainWindow* detachTab(int index, const QPoint& globalPos);
    // Takes a tab from another window (which has let it go) and puts it in front.
    void adoptTab(DocumentTab* tab);
    // Asks for every modified tab in turn (false: one was cancelled, the tabs stay).
    bool mayDiscardAll();
    // The questions for the modified tabs were answered (before a logout): closing does not ask
    // them again unless the user edits or moves in a document meanwhile.
    void markAnswered() { answered_ = true; }
    // The editor settings (font, tab width, markers, wrapping...) from the state again, for every tab.
    void applySettings();

    // A new window (the Application's when it runs, else one of its own), shown.
    static MainWindow* makeWindow();
    static void setWindowMaker(std::function<MainWindow*()> maker);
    // The action of a menu item by its name ("save", "wrapWindow", "saveFormat.3", ...).
    QAction* action(const QString& name) const;
    StatusParts* statusParts() const { return status_; }
    FindDialog* findDialog() const;

    // The file commands. Each returns whether it went through.
    bool newDocument();  // a new untitled tab
    bool open();         // the file dialog, then openFile
    // Opens `path` (native bytes) in a new tab of this window (in the tab in front when that is
    // blank), or brings the tab already holding it to the front: a missing file is a new document
    // under that name. `failure` (when given) gets the reason instead of the failure box.
    bool openFile(const std::string& path, Encoding encoding = ENC_DETECT, QString* failure = nullptr);
    bool save();
    bool saveAs();
    bool reopen(Encoding encoding);
    void setSaveFormat(int32_t index);
    void setLineEnd(LineEnd end);

    // Looks at the document's file on the disk (a change by another program is asked about).
    void checkDiskChanges();

    // The time a load or save may take before its progress shows (tests set 0).
    static int progressDelayMs;

signals:
    // The window came to the front (the Application opens handed-over files in the last one).
    void activated();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildMenus();
    void buildFileMenu();
    void buildEditMenu();
    void buildSearchMenu();
    void buildViewMenu();
    void buildEncodingMenu();
    void buildHelpMenu();
    void buildTabKeys();
    void openSettings();
    void printCurrent(bool preview);
    void buildContextMenu();
    // The text commands of the 編集 menu and the writing options of the 表示 menu (MainWindowText.cpp).
    void buildTextMenus(QMenu* edit);
    void buildTextViewItems(QMenu* view);
    void showCount();
    void updateTextViewItems();
    void showDocumentInfo();
    QAction* addAction(QMenu* menu, const QString& name, const QString& text, const QList<QKeySequence>& keys = {});
    void refreshRecentMenu();
    void openRecent(const std::string& path);

    DocumentTab* addTab();
    void connectTab(DocumentTab* tab);
    void releaseTab(DocumentTab* tab);
    void tabChanged(int index);
    void updateTabLabel(DocumentTab* tab);
    void quitAll();
    bool openInFront(const std::string& path, Encoding encoding, QString* failure);

    void caretMoved();
    void showFormat();
    void updateTitle();
    void showMessage(const QString& text);
    void updateViewMenu();
    void applyViewState(EditorWidget* editor);
    void storeViewState();
    void chooseWrapColumn();

    // Searching for the find dialog and the F3 keys.
    void openFind(bool replace);
    void findAgain(bool backward);
    void takeFindOptions();
    void runFind(bool backward);
    void runReplace();
    void runReplaceAll();
    void reportFind(int result, bool backward);
    void tellFind(const QString& text);
    QString findFailureText() const;
    void goToLine();

    // The file commands' parts.
    bool mayDiscard();
    bool loadInto(const std::string& path, Encoding encoding, QString* failure);
    bool runLoad(DocumentLoader& loader, Document& fresh, LoadResult& result);
    bool saveTo(const std::string& path, bool sameFile);
    void afterQuestionMarks();
    void startNew(const std::string& path);
    void showFailure(const char* headline, const QString& reason, const std::string& path);
    bool confirmSaveOverChanged();
    void noteFileState();
    void noteRecent(const std::string& path);
    void watchFile();
    void takeDroppedFiles(const QStringList& paths);
    void showProgress(const QString& what, double fraction);
    void hideProgress();

    DocumentTabs* tabs_;
    DocumentTab* tab_ = nullptr;      // the tab in front
    EditorWidget* editor_ = nullptr;  // its editor
    StatusParts* status_;
    QPointer<FindDialog> find_;
    std::unique_ptr<FindPattern> pattern_;
    QMenu* recentMenu_ = nullptr;
    QMenu* contextMenu_ = nullptr;
    QActionGroup* wrapGroup_ = nullptr;
    int busy_ = 0;
    bool answered_ = false;
    bool closeWanted_ = false;  // the window was closed while a load ran
    bool loading_ = false;      // a load runs (Esc and closing cancel it)
    std::atomic<bool> cancel_{false};
    bool lastAnswerQuestionMarks_ = false;
    // The caret's character in its line as last counted, for counting on from there in a long line.
    struct CharacterCount {
        const Document* document = nullptr;
        int64_t line = -1;
        uint64_t revision = 0;
        int32_t index = 0;
        int64_t characters = 0;
    } characterCount_;
    QTimer* countTimer_ = nullptr;  // a count of a large selection waits for the caret to rest
    bool countDue_ = false;         // the timer ran out: count now
    friend class WindowQuestions;
    friend class BusyScope;
};

// Counts a command under way in a window, with its boxes and dialogs; what arrives meanwhile (a change
// on the disk) waits until the outermost one ends.
class BusyScope {
public:
    explicit BusyScope(MainWindow& window);
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    MainWindow& window_;
};
