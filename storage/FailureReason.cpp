/*
 * Turns a failed read or write into one sentence for the user, chosen by the error code. The
 * missing right refines permission and recovery failures, while `writing` changes the wording only
 * for cancellations and for permission failures that name no right.
 */
#include "storage/FailureReason.h"

#include <cerrno>

std::u16string reasonText(const FileFailure& failure, bool writing) {
    switch (failure.error) {
        case ENOSPC:
        case EDQUOT: return u"空き容量が不足しています。";
        case EACCES:
        case EPERM:
            // The inner break leaves only this switch, so EACCES or EPERM without a recorded right
            // reaches the general sentence below it.
            switch (failure.missing) {
                case MissingRight::readFile: return u"ファイルを読み取る権限がありません。";
                case MissingRight::writeFile: return u"ファイルに書き込む権限がありません。";
                case MissingRight::createInFolder: return u"このフォルダーにファイルを作る権限がありません。";
                case MissingRight::searchFolder: return u"フォルダーを開く権限がありません。";
                case MissingRight::recoveryFolder: return u"復元用のフォルダーを使えません。";
                case MissingRight::none: break;
            }
            return writing ? u"書き込みの権限がありません。" : u"読み取りの権限がありません。";
        case ENOENT: return u"ファイルが見つかりません。";
        case ENOTDIR: return u"フォルダーが見つかりません。";
        case ENAMETOOLONG: return u"パスが長すぎます。";
        case EROFS: return u"読み取り専用のディスクです。";
        case EIO: return u"ディスクの読み書きでエラーが起きました。";
        case ENOMEM: return u"メモリが不足しています。";
        case EISDIR: return u"フォルダーです。";
        case ENXIO:
        case FAILURE_NOT_A_FILE: return u"通常のファイルではありません。";
        case EFBIG: return u"ファイルが大きすぎます。";
        case EILSEQ:
        case FAILURE_BAD_NAME: return u"ファイル名に使えない文字が含まれています。";
        case FAILURE_CANCELLED: return writing ? u"保存を取り消しました。" : u"読み込みを取り消しました。";
        case FAILURE_NO_RECOVERY:
            return failure.missing == MissingRight::recoveryFolder ? u"復元用のフォルダーを使えません。"
                                                                   : u"復元用のファイルを作れません。";
        // Error 0, which means no failure, also lands here, so test the failure before asking for
        // its text.
        default: return u"原因がわかりません。";
    }
}
