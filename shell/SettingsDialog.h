// 設定: the font and its size, the tab width, the markers, wrapping, line numbers, the format of new
// documents and the colour scheme. Every change applies at once to every document of every window
// and is kept in the settings file; 既定に戻す puts the defaults back.
#pragma once

#include <QDialog>

#include "shell/EditorSettings.h"

class ColorScheme;
class QCheckBox;
class QComboBox;
class QSpinBox;

class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget* parent);

    // What the controls show now.
    EditorSettings chosen() const;
    // Shows `settings` in the controls (without applying them).
    void showSettings(const EditorSettings& settings);
    // The defaults, shown and applied.
    void reset();

    QComboBox* fontBox() const { return font_; }
    QSpinBox* sizeBox() const { return size_; }
    QSpinBox* tabWidthBox() const { return tabWidth_; }
    QCheckBox* lineNumbersBox() const { return lineNumbers_; }
    QCheckBox* autoIndentBox() const { return autoIndent_; }
    QComboBox* schemeBox() const { return scheme_; }
    QComboBox* wrapBox() const { return wrap_; }

private:
    void changed();

    QComboBox* font_;
    QSpinBox* size_;
    QSpinBox* tabWidth_;
    QCheckBox* tabMarks_;
    QCheckBox* lineEndMarks_;
    QCheckBox* eofMark_;
    QComboBox* wrap_;
    QSpinBox* wrapColumn_;
    QCheckBox* lineNumbers_;
    QCheckBox* fullwidthSpaceMark_;
    QCheckBox* autoIndent_;
    QCheckBox* caretLine_;
    QComboBox* newFormat_;
    QComboBox* newLineEnd_;
    QComboBox* scheme_;
    bool showing_ = false;
};

// Keeps `settings` and applies them to every main window and to the program's colour scheme.
void applySettingsEverywhere(const EditorSettings& settings);
// The program's colour scheme, which the settings choose (null: none, as in tests without one).
void setProgramColorScheme(ColorScheme* scheme);
ColorScheme* programColorScheme();
