/*
 * Fills an OPENFILENAMEW from a file chosen by the user in the toolkit's file dialog. Opening and
 * saving share one path: runDialog turns the request into dialog settings, runs the dialog and
 * hands the chosen path to acceptChoice, which checks it and writes the results. A hook, when set,
 * takes the place of the dialog, but its answer goes through the same checks. The hook and its
 * context are the only state kept between calls.
 */
#include "platform/ui/filedialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include "platform/core/files.h"
#include "textfile/NativePath.h"
#include "platform/ui/internal/window_object.h"

namespace {

FileDialogHook dialogHook = nullptr;
void* dialogHookContext = nullptr;

// Stops at max even when no terminator was found, so a buffer filled to its end is not read past.
std::u16string unitsUpTo(LPCWSTR s, size_t max) {
    size_t n = 0;
    while (n < max && s[n]) ++n;
    return std::u16string(s, n);
}

// Qt matches "*.*" against names with a dot only; in the filters given here "*.*" is every name.
std::u16string qtPatterns(const std::u16string& patterns) {
    std::u16string out;
    size_t start = 0;
    // The bound includes the size itself, so a last piece without ';' is handled and an empty
    // string makes one pass. "*.txt; *.*" becomes "*.txt *".
    while (start <= patterns.size()) {
        size_t end = patterns.find(u';', start);
        if (end == std::u16string::npos) end = patterns.size();
        std::u16string one = patterns.substr(start, end - start);
        while (!one.empty() && one.front() == u' ') one.erase(0, 1);
        while (!one.empty() && one.back() == u' ') one.pop_back();
        if (one == u"*.*") one.assign(1, u'*');
        if (!one.empty()) {
            if (!out.empty()) out += u' ';
            out += one;
        }
        start = end + 1;
    }
    // With no usable pattern the filter shows every name.
    return out.empty() ? u"*" : out;
}

// Walks the pairs up to the empty string that ends them. "Text (*.txt)" with "*.txt;*.log" gives
// "Text (*.txt *.log)".
QStringList nameFilters(LPCWSTR filter) {
    QStringList list;
    if (!filter) return list;
    LPCWSTR p = filter;
    while (*p) {
        std::u16string description(p);
        p += description.size() + 1;
        if (!*p) break;  // a description without patterns ends the list
        std::u16string patterns(p);
        p += patterns.size() + 1;
        // The description's own "(...)" at its end would show the patterns twice.
        while (!description.empty() && description.back() == u' ') description.pop_back();
        if (!description.empty() && description.back() == u')') {
            // Cuts at the last '(' so that earlier brackets stay: "A (b) (*.c)" keeps "A (b)".
            size_t open = description.rfind(u'(');
            if (open != std::u16string::npos) description.erase(open);
            while (!description.empty() && description.back() == u' ') description.pop_back();
        }
        std::u16string entry = description;
        entry += u" (";
        entry += qtPatterns(patterns);
        entry += u')';
        list.append(QString::fromUtf16(entry.data(), static_cast<qsizetype>(entry.size())));
    }
    return list;
}

// Index of the name behind the last separator of either kind: 6 for "/home/a.txt", 0 for "a.txt",
// and the full length when the path ends in a separator.
size_t nameStart(const std::u16string& path) {
    size_t slash = path.find_last_of(u"/\\");
    return slash == std::u16string::npos ? 0 : slash + 1;
}

// Takes a path the user chose: adds the default extension, checks what the flags demand and that it
// fits, and only then writes it into the caller's buffer.
BOOL acceptChoice(LPOPENFILENAMEW ofn, std::u16string path) {
    if (path.empty()) return FALSE;
    size_t name = nameStart(path);
    if (name == path.size()) return FALSE;  // a folder, no name
    // Looks for a dot in the name only, so "/v1.2/notes" still gets the extension.
    if (ofn->lpstrDefExt && ofn->lpstrDefExt[0] && path.find(u'.', name) == std::u16string::npos) {
        path += u'.';
        path += unitsUpTo(ofn->lpstrDefExt, 64);
    }
    // One unit is for the terminator. The second limit keeps the offsets below within a WORD.
    if (path.size() + 1 > ofn->nMaxFile || path.size() > 0xFFFF) return FALSE;
    // A zero inside the path would make the caller, who reads up to the terminator, see a
    // different, shorter path.
    if (path.find(u'\0') != std::u16string::npos) return FALSE;
    if (ofn->Flags & (OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST)) {
        // The folder without its slash: "/home/a.txt" gives "/home". "/a.txt" gives the root, and
        // a bare name the current folder.
        std::u16string folder = name > 1 ? path.substr(0, name - 1) : name == 1 ? u"/" : u".";
        DWORD attributes = GetFileAttributesW(folder.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return FALSE;
    }
    if (ofn->Flags & OFN_FILEMUSTEXIST) {
        DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return FALSE;
    }
    // Nothing can fail from here on, which is why a refused path leaves the caller's buffer as it
    // was.
    for (size_t i = 0; i < path.size(); ++i) ofn->lpstrFile[i] = path[i];
    ofn->lpstrFile[path.size()] = 0;
    ofn->nFileOffset = static_cast<WORD>(name);
    size_t dot = path.rfind(u'.');
    // A dot before the name belongs to a folder and does not count. "/v/a.txt" gives 5, the index
    // behind the dot.
    ofn->nFileExtension = static_cast<WORD>(dot != std::u16string::npos && dot >= name ? dot + 1 : path.size());
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
        size_t n = path.size() - name;
        // The title is cut, not refused: with room for 4 units "a.txt" becomes "a.t".
        if (n + 1 > ofn->nMaxFileTitle) n = ofn->nMaxFileTitle - 1;
        for (size_t i = 0; i < n; ++i) ofn->lpstrFileTitle[i] = path[name + i];
        ofn->lpstrFileTitle[n] = 0;
    }
    return TRUE;
}

QString qstring(const std::u16string& s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

BOOL runDialog(LPOPENFILENAMEW ofn, bool save) {
    if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0) return FALSE;
    // Comes before the application object is needed, so a hooked call does not touch the toolkit's
    // dialog.
    if (dialogHook) {
        LPCWSTR chosen = dialogHook(ofn, save, dialogHookContext);
        return chosen ? acceptChoice(ofn, chosen) : FALSE;
    }
    uilayer::ensureApplication();

    QString title = ofn->lpstrTitle ? QString::fromUtf16(ofn->lpstrTitle) : QString::fromUtf16(save ? u"名前を付けて保存" : u"開く");
    QFileDialog dialog(uilayer::frameWidget(ofn->hwndOwner), title);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(!save && (ofn->Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The toolkit asks before overwriting by default, so the question is switched off when the
    // flag is missing.
    if (save && !(ofn->Flags & OFN_OVERWRITEPROMPT)) dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (ofn->lpstrDefExt && ofn->lpstrDefExt[0]) dialog.setDefaultSuffix(qstring(unitsUpTo(ofn->lpstrDefExt, 64)));
    QStringList filters = nameFilters(ofn->lpstrFilter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // From 1-based to 0-based: 3 selects filters[2]. Both 0 and a number past the end select
        // the first filter.
        qsizetype index = ofn->nFilterIndex > 0 ? static_cast<qsizetype>(ofn->nFilterIndex) - 1 : 0;
        if (index >= filters.size()) index = 0;
        dialog.selectNameFilter(filters[index]);
    }
    if (ofn->lpstrInitialDir && ofn->lpstrInitialDir[0]) dialog.setDirectory(QString::fromUtf16(ofn->lpstrInitialDir));
    std::u16string initial = unitsUpTo(ofn->lpstrFile, ofn->nMaxFile);
    if (!initial.empty()) {
        // A folder in the initial name replaces lpstrInitialDir because it is set after it.
        size_t name = nameStart(initial);
        if (name > 0) dialog.setDirectory(qstring(initial.substr(0, name)));
        if (name < initial.size()) dialog.selectFile(qstring(initial.substr(name)));
    }
    if (dialog.exec() != QDialog::Accepted) return FALSE;
    QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return FALSE;
    if (!filters.isEmpty()) {
        // The selected filter is found by its text, so of two equal entries the first one's number
        // is reported.
        qsizetype chosenFilter = filters.indexOf(dialog.selectedNameFilter());
        if (chosenFilter >= 0) ofn->nFilterIndex = static_cast<DWORD>(chosenFilter + 1);
    }
    QString path = files.first();
    // The toolkit reads names that are not UTF-8 with replacement characters; the name on disk is
    // found again from them.
    return acceptChoice(ofn, pathOnDisk(std::u16string(reinterpret_cast<const char16_t*>(path.utf16()),
                                                       static_cast<size_t>(path.size()))));
}

}  // namespace

// Builds the list with the function runDialog uses, so it shows what the dialog would offer; a
// null filter gives an empty string.
std::u16string fileDialogNameFilters(LPCWSTR filter) {
    QString joined = nameFilters(filter).join(QStringLiteral(";;"));
    return std::u16string(reinterpret_cast<const char16_t*>(joined.utf16()), static_cast<size_t>(joined.size()));
}

// A null hook brings the real dialog back. The context is stored as given and must stay valid for
// as long as the hook uses it.
void setFileDialogHook(FileDialogHook hook, void* context) {
    dialogHook = hook;
    dialogHookContext = context;
}

BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn) { return runDialog(ofn, false); }

BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn) { return runDialog(ofn, true); }
