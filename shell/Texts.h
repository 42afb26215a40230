// The program's words: the Japanese texts of its questions, messages and status bar notes.
#pragma once

namespace texts {

// These are plain const char* constants, and QString reads const char* as UTF-8, so the file has
// to stay in that encoding.
inline constexpr const char* appTitle = "Pennaro";
inline constexpr const char* untitled = "無題";
inline constexpr const char* savePrompt = "現在の文書を保存しますか？";
inline constexpr const char* saveFailed = "保存に失敗しました。";
inline constexpr const char* readFailed = "読み込みに失敗しました。";
inline constexpr const char* openFailed = "ファイルを開けませんでした。";
inline constexpr const char* loading = "読み込み中...";
inline constexpr const char* saving = "保存中...";

// Search
inline constexpr const char* notFound = "見つかりませんでした";
inline constexpr const char* wrappedTop = "先頭から検索しました";
inline constexpr const char* wrappedBottom = "末尾から検索しました";
// Reads as "at character %1", so the number put in has to count from 1.
inline constexpr const char* badRegex = "正規表現が正しくありません（%1 文字目）";
inline constexpr const char* regexTooComplex = "正規表現の照合に時間がかかりすぎるため、検索を中止しました";
inline constexpr const char* badReplacement = "置換後の文字列が正しくありません（$ の後の番号のグループがありません）";
inline constexpr const char* replacedCount = "%1 個を置換しました";
inline constexpr const char* noPattern = "検索する文字列を入力してください";
inline constexpr const char* goToBadNumber = "行番号を数字で入力してください";
inline constexpr const char* findTitle = "検索";
inline constexpr const char* replaceTitle = "置換";

// Files and their changes on the disk
inline constexpr const char* recentGone = "%1 が見つかりません。最近使ったファイルから外しました。";
inline constexpr const char* fileChanged = "%1 は他のプログラムによって変更されました。読み込み直しますか？";
// Asks the same as fileChanged, with a second line warning that unsaved changes are lost by
// reloading.
inline constexpr const char* fileChangedModified =
    "%1 は他のプログラムによって変更されました。読み込み直しますか？\n読み込み直すと、保存していない変更は失われます。";
inline constexpr const char* fileGone = "ファイルが削除されたか移動されました";
inline constexpr const char* saveOverChanged = "%1 は読み込んだ後で他のプログラムによって変更されています。上書きしますか？";
inline constexpr const char* recentNone = "(なし)";
inline constexpr const char* saveNotExact = "このファイルは読み込んだときと同じバイト列では保存されません（%1）。\n保存しますか？";
inline constexpr const char* unmappable = "%1 文字は %2 で保存できません（最初は %3 行 %4 文字目）。";
inline constexpr const char* mixedLineEnds = "改行コード混在";
inline constexpr const char* notExact = "元の形では保存されません";
inline constexpr const char* binary = "バイナリ";
// %1 is the file and %2 a size in bytes. The text explains its two choices by name, so 復元 and 破棄
// must stay the same words as on buttonRestore and buttonDiscard.
inline constexpr const char* recoveryFound =
    "%1 の保存が途中で終わっていました。保存しようとした内容が残っています（%2 バイト）。\n"
    "復元: 残っている内容でファイルを書き直して開きます\n破棄: 残っている内容を削除します（ファイルは今のままです）";

// Buttons that say what they do
inline constexpr const char* buttonSave = "保存する(&S)";
// Qt makes the letter after & the button's Alt shortcut. S and R each serve two buttons here, so
// buttons sharing a letter don't belong in the same box.
inline constexpr const char* buttonDontSave = "保存しない(&N)";
inline constexpr const char* buttonCancel = "キャンセル";
inline constexpr const char* buttonSaveUtf8 = "UTF-8 で保存(&U)";
inline constexpr const char* buttonSaveQuestionMarks = "? で保存(&Q)";
inline constexpr const char* buttonReload = "読み込み直す(&R)";
inline constexpr const char* buttonKeep = "今の内容のままにする(&K)";
inline constexpr const char* buttonOverwrite = "上書きする(&O)";
inline constexpr const char* buttonSaveAnyway = "保存する(&S)";
inline constexpr const char* buttonRestore = "復元(&R)";
inline constexpr const char* buttonDiscard = "破棄(&D)";

// The second start
inline constexpr const char* handOverFailed = "pennaro: %1 を開けませんでした: %2";

}  // namespace texts
