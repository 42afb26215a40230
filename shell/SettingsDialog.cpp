/*
 * Lets the user edit the settings with immediate effect; there is nothing to confirm. A change in
 * a widget reaches changed(), which gathers the whole dialog with chosen() and passes it to
 * applySettingsEverywhere to be stored and applied. showSettings goes the other way, from settings
 * to widgets, and raises showing_ meanwhile so that its own updates are not taken for the user's.
 */
#include "shell/SettingsDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "shell/ColorScheme.h"
#include "shell/FormatNames.h"
#include "shell/MainWindow.h"
#include "storage/DocumentFormat.h"
#include "storage/StateFile.h"

namespace {

// Holds the one pointer that the setter and getter below share. The scheme is not owned here, and
// while it is null, settings are applied without it.
ColorScheme*& schemeSlot() {
    static ColorScheme* scheme = nullptr;
    return scheme;
}

const SchemeChoice schemeChoices[] = {SchemeChoice::System, SchemeChoice::Light, SchemeChoice::Dark};

}  // namespace

void setProgramColorScheme(ColorScheme* scheme) { schemeSlot() = scheme; }

ColorScheme* programColorScheme() { return schemeSlot(); }

void applySettingsEverywhere(const EditorSettings& settings) {
    // Written first, because applySettings is handed no settings of its own.
    writeEditorSettings(settingsFile(), settings);
    // The top-level widgets include dialogs such as this one; the cast picks out the main windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<MainWindow*>(w)) m->applySettings();
    if (ColorScheme* scheme = programColorScheme()) scheme->setChoice(schemeFromName(settings.colorScheme));
}

SettingsDialog::SettingsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("settingsDialog");
    setWindowTitle(QString("設定"));
    auto* form = new QFormLayout;

    font_ = new QComboBox(this);
    font_->addItems(japaneseFixedFonts());
    form->addRow(QString("フォント(&F):"), font_);
    size_ = new QSpinBox(this);
    size_->setRange(ViewState::minFontHeight, ViewState::maxFontHeight);
    // The arrows move in even steps, but an odd number can still be typed; chosen() clears its
    // lowest bit, so 17 becomes 16.
    size_->setSingleStep(2);
    size_->setSuffix(QString(" px"));
    form->addRow(QString("大きさ(&S):"), size_);
    tabWidth_ = new QSpinBox(this);
    tabWidth_->setRange(EditorSettings::minTabWidth, EditorSettings::maxTabWidth);
    form->addRow(QString("タブ幅(&B):"), tabWidth_);

    auto* marks = new QHBoxLayout;
    tabMarks_ = new QCheckBox(QString("タブ(&T)"), this);
    lineEndMarks_ = new QCheckBox(QString("改行(&R)"), this);
    eofMark_ = new QCheckBox(QString("EOF(&E)"), this);
    fullwidthSpaceMark_ = new QCheckBox(QString("全角スペース(&Z)"), this);
    for (QCheckBox* c : {tabMarks_, lineEndMarks_, eofMark_, fullwidthSpaceMark_}) marks->addWidget(c);
    form->addRow(QString("記号:"), marks);

    auto* wrapping = new QHBoxLayout;
    wrap_ = new QComboBox(this);
    // The position of an entry is stored as the wrap mode itself, so this order must agree with
    // the ViewState values.
    wrap_->addItems({QString("折り返しなし"), QString("ウィンドウ幅で折り返す"), QString("指定桁で折り返す")});
    wrapColumn_ = new QSpinBox(this);
    wrapColumn_->setRange(ViewState::minWrapColumn, ViewState::maxWrapColumn);
    wrapColumn_->setSuffix(QString(" 桁"));
    wrapping->addWidget(wrap_);
    wrapping->addWidget(wrapColumn_);
    // The field of this row is a layout, for which the form sets no buddy; without one Alt+W would
    // not reach the box.
    auto* wrapLabel = new QLabel(QString("折り返し(&W):"), this);
    wrapLabel->setBuddy(wrap_);
    form->addRow(wrapLabel, wrapping);
    lineNumbers_ = new QCheckBox(QString("行番号を表示する(&L)"), this);
    form->addRow(QString(), lineNumbers_);
    autoIndent_ = new QCheckBox(QString("自動インデント(&A)"), this);
    form->addRow(QString(), autoIndent_);
    caretLine_ = new QCheckBox(QString("カーソル行の強調(&H)"), this);
    form->addRow(QString(), caretLine_);

    newFormat_ = new QComboBox(this);
    // The index in saveFormats is what the settings keep, so entries must not be sorted or left
    // out.
    for (int32_t i = 0; i < saveFormatCount; ++i) newFormat_->addItem(QString::fromUtf16(saveFormats[i].name));
    form->addRow(QString("新規文書の文字コード(&N):"), newFormat_);
    newLineEnd_ = new QComboBox(this);
    // The position is cast to LineEnd here and again in chosen(), so it has to equal the enum's
    // value.
    for (int i = 0; i < 3; ++i) newLineEnd_->addItem(lineEndText(static_cast<LineEnd>(i)));
    form->addRow(QString("新規文書の改行コード(&K):"), newLineEnd_);
    scheme_ = new QComboBox(this);
    // The scheme's name goes along as item data and is what gets stored; the label is only for
    // display.
    for (SchemeChoice c : schemeChoices) scheme_->addItem(schemeLabel(c), schemeName(c));
    form->addRow(QString("配色(&C):"), scheme_);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QString("閉じる"), QDialogButtonBox::RejectRole);
    QPushButton* reset = buttons->addButton(QString("既定に戻す(&D)"), QDialogButtonBox::ResetRole);
    reset->setObjectName("reset");
    connect(reset, &QPushButton::clicked, this, &SettingsDialog::reset);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // Filled before the signals are connected, so opening the dialog writes nothing.
    showSettings(readEditorSettings(settingsFile()));
    for (QComboBox* c : {font_, wrap_, newFormat_, newLineEnd_, scheme_})
        connect(c, &QComboBox::currentIndexChanged, this, &SettingsDialog::changed);
    for (QSpinBox* s : {size_, tabWidth_, wrapColumn_})
        connect(s, &QSpinBox::valueChanged, this, &SettingsDialog::changed);
    for (QCheckBox* c : {tabMarks_, lineEndMarks_, eofMark_, fullwidthSpaceMark_, lineNumbers_, autoIndent_, caretLine_})
        connect(c, &QCheckBox::toggled, this, &SettingsDialog::changed);
}

void SettingsDialog::showSettings(const EditorSettings& s) {
    showing_ = true;
    // A stored font missing from the list is added. Otherwise the box would stay on another font,
    // and the next change of any setting would save that one.
    if (font_->findText(s.fontFamily) < 0) font_->addItem(s.fontFamily);
    font_->setCurrentText(s.fontFamily);
    size_->setValue(s.view.fontHeight);
    tabWidth_->setValue(s.tabWidth);
    tabMarks_->setChecked(s.view.tabMarks);
    lineEndMarks_->setChecked(s.view.lineEndMarks);
    eofMark_->setChecked(s.view.eofMark);
    wrap_->setCurrentIndex(s.view.wrap);
    wrapColumn_->setValue(s.view.wrapColumn);
    // Needed here as well as in changed(), which returns early while showing_ is set.
    wrapColumn_->setEnabled(s.view.wrap == ViewState::column);
    lineNumbers_->setChecked(s.view.lineNumbers);
    fullwidthSpaceMark_->setChecked(s.view.fullwidthSpaceMark);
    autoIndent_->setChecked(s.view.autoIndent);
    caretLine_->setChecked(s.view.caretLine);
    newFormat_->setCurrentIndex(s.newDocument.format);
    newLineEnd_->setCurrentIndex(static_cast<int>(s.newDocument.lineEnd));
    // findData gives -1 for an unknown name; that becomes 0, the system's scheme, which is first
    // in schemeChoices.
    scheme_->setCurrentIndex(std::max(0, scheme_->findData(s.colorScheme)));
    showing_ = false;
}

EditorSettings SettingsDialog::chosen() const {
    // Starts from the defaults, so a setting with no line here would go back to its default at
    // every change. A new one needs its line here, one in showSettings and a connection in the
    // constructor.
    EditorSettings s;
    s.fontFamily = font_->currentText();
    // The heights are even, as the zoom keys make them.
    s.view.fontHeight = size_->value() & ~1;
    s.tabWidth = tabWidth_->value();
    s.view.tabMarks = tabMarks_->isChecked();
    s.view.lineEndMarks = lineEndMarks_->isChecked();
    s.view.eofMark = eofMark_->isChecked();
    s.view.wrap = wrap_->currentIndex();
    s.view.wrapColumn = wrapColumn_->value();
    s.view.lineNumbers = lineNumbers_->isChecked();
    s.view.fullwidthSpaceMark = fullwidthSpaceMark_->isChecked();
    s.view.autoIndent = autoIndent_->isChecked();
    s.view.caretLine = caretLine_->isChecked();
    s.newDocument.format = newFormat_->currentIndex();
    s.newDocument.lineEnd = static_cast<LineEnd>(newLineEnd_->currentIndex());
    s.colorScheme = scheme_->currentData().toString();
    return s;
}

void SettingsDialog::changed() {
    // Without this, filling the widgets one by one would store mixtures of old and new settings.
    if (showing_) return;
    wrapColumn_->setEnabled(wrap_->currentIndex() == ViewState::column);
    applySettingsEverywhere(chosen());
}

void SettingsDialog::reset() {
    const EditorSettings defaults;
    // Updates the widgets silently, so the defaults are stored and applied just once, by the next
    // line.
    showSettings(defaults);
    applySettingsEverywhere(defaults);
}
