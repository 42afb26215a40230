// Runs the built pennaro-conv as a user would: arguments, standard input and output, files, exit status.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int status;  // exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeAll(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Stands for a standard stream that the program gets closed.
const std::string CLOSED = "(closed)";

// Spawns `program` with `args` in the folder `cwd`, standard input from `stdinPath`, standard output to `stdoutPath`
// and standard error to `stderrPath`, in the environment plus TMPDIR=`tmpdir`.
int spawnAndWait(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                 const std::string& stdinPath,
                 const std::string& stdoutPath, const std::string& stderrPath, const std::string& tmpdir) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    std::string tmpdirEntry = "TMPDIR=" + tmpdir;
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) {
        if (std::string(*e).rfind("TMPDIR=", 0) != 0) envp.push_back(*e);
    }
    envp.push_back(const_cast<char*>(tmpdirEntry.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    if (stdinPath == CLOSED) {
        posix_spawn_file_actions_addclose(&actions, 0);
    } else {
        posix_spawn_file_actions_addopen(&actions, 0, stdinPath.c_str(), O_RDONLY, 0);
    }
    if (stdoutPath == CLOSED) {
        posix_spawn_file_actions_addclose(&actions, 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    posix_spawn_file_actions_addopen(&actions, 2, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -2;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Each test gets a folder of its own: work/ for the files the converter sees, io/ for the captured
// standard streams and tmp/ as TMPDIR, which must be empty again after every run.
class PennaroConv : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/pennaro-conv-test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        work = root / "work";
        io = root / "io";
        tmp = root / "tmp";
        fs::create_directory(work);
        fs::create_directory(io);
        fs::create_directory(tmp);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    fs::path file(const std::string& name) const { return work / name; }
    void put(const std::string& name, const std::string& bytes) const { writeAll(file(name), bytes); }
    std::string get(const std::string& name) const { return readAll(file(name)); }

    // The names in work/, sorted.
    std::vector<std::string> workFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(work)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Runs the converter in work/ with `input` on standard input (or none: CLOSED); standard output
    // goes to `stdoutPath` when one is given.
    RunResult run(const std::vector<std::string>& args, const std::string& input = "",
                  const std::string& stdoutPath = "") {
        std::string inPath = input == CLOSED ? CLOSED : (io / "stdin").string();
        if (input != CLOSED) writeAll(inPath, input);
        std::string outPath = stdoutPath.empty() ? (io / "stdout").string() : stdoutPath;
        RunResult r;
        r.status = spawnAndWait(PENNARO_CONV, args, work.string(), inPath, outPath, (io / "stderr").string(),
                                tmp.string());
        r.out = stdoutPath.empty() ? readAll(io / "stdout") : "";
        r.err = readAll(io / "stderr");
        EXPECT_TRUE(fs::is_empty(tmp)) << "temporary files left behind";
        return r;
    }

    // Runs the converter (standard output to `stdoutPath` when given) with files limited to `limit` bytes.
    RunResult runWithFileSizeLimit(rlim_t limit, const std::vector<std::string>& args,
                                   const std::string& stdoutPath = "") {
        struct rlimit saved;
        EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        struct rlimit limited = saved;
        limited.rlim_cur = limit;
        // Ignored, the signal leaves the write failing with EFBIG; the program inherits both settings.
        void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        RunResult r = run(args, "", stdoutPath);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        return r;
    }

    // Runs `command` by sh in work/, with $C the converter; captures its standard output and error.
    RunResult runShell(const std::string& command) {
        std::string script = "cd '" + work.string() + "' && TMPDIR='" + tmp.string() + "' C='" + PENNARO_CONV +
                             "' sh -c '" + command + "' > '" + (io / "stdout").string() + "' 2> '" +
                             (io / "stderr").string() + "'";
        EXPECT_EQ(command.find('\''), std::string::npos);
        int status = std::system(script.c_str());
        RunResult r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readAll(io / "stdout"), readAll(io / "stderr")};
        EXPECT_TRUE(fs::is_empty(tmp)) << "temporary files left behind";
        return r;
    }

    fs::path root, work, io, tmp;
};

// `args` as words of a shell command (none of them holds a space or a quote).
std::string joined(const std::vector<std::string>& args) {
    std::string line;
    for (const std::string& a : args) line += (line.empty() ? "" : " ") + a;
    return line;
}

// Bytes from a string literal that may hold NUL bytes.
template <size_t N>
std::string bytes(const char (&s)[N]) {
    return std::string(s, N - 1);
}

const char USAGE_START[] = "usage: pennaro-conv";

struct ConversionCase {
    const char* name;
    std::string input;
    std::vector<std::string> args;
    std::string expected;
};

TEST_F(PennaroConv, ConvertsBetweenEncodings) {
    const ConversionCase cases[] = {
        // Shift-JIS あ is 82 A0, い 82 A2; UTF-8 E3 81 82, E3 81 84.
        {"sjis to utf8", bytes("a\r\n\x82\xa0"), {"-f", "sjis"}, bytes("a\r\n\xe3\x81\x82")},
        {"utf8 is the default target", bytes("\x82\xa0\x82\xa2"), {"-f", "sjis", "--no-bom"}, bytes("\xe3\x81\x82\xe3\x81\x84")},
        {"detected eucjp", bytes("\xa4\xa2\xa4\xa4\n"), {"--no-bom"}, bytes("\xe3\x81\x82\xe3\x81\x84\n")},
        {"detected utf8 with signature to sjis", bytes("\xef\xbb\xbf" "a\xe3\x81\x82"), {"-t", "sjis"}, bytes("a\x82\xa0")},
        {"to eucjp", bytes("\x82\xa0\xb1" "A"), {"-f", "sjis", "-t", "eucjp"}, bytes("\xa4\xa2\x8e\xb1" "A")},
        {"to jis", bytes("\x82\xa0" "A\xb1"), {"-f", "sjis", "-t", "jis"},
         bytes("\x1b$B$\"\x1b(BA\x1b(I1\x1b(B")},
        {"to utf16le", bytes("\x82\xa0"), {"-f", "sjis", "-t", "utf16le"}, bytes("\xff\xfe\x42\x30")},
        {"to utf16be", bytes("\x82\xa0"), {"-f", "sjis", "-t", "utf16be"}, bytes("\xfe\xff\x30\x42")},
        {"to utf32le", bytes("\x82\xa0"), {"-f", "sjis", "-t", "utf32le"}, bytes("\xff\xfe\0\0\x42\x30\0\0")},
        {"to utf32be", bytes("\x82\xa0"), {"-f", "sjis", "-t", "utf32be"}, bytes("\0\0\xfe\xff\0\0\x30\x42")},
        {"to utf7", bytes("A\x82\xa0\r\nB"), {"-f", "sjis", "-t", "utf7"}, bytes("A+MEI\r\nB")},
        {"encoding names in capitals", bytes("\x82\xa0"), {"-f", "SJIS", "-t", "EUCJP"}, bytes("\xa4\xa2")},
        {"to ebcdic", bytes("a\n"), {"-f", "sjis", "-t", "ebcdic"}, bytes("\x62\x25")},
        {"from jis", bytes("\x1b$B$\"\x1b(BA"), {"-f", "jis", "--no-bom"}, bytes("\xe3\x81\x82" "A")},
        {"from utf16le with signature", bytes("\xff\xfe\x42\x30\r\0\n\0"), {"-f", "utf16le", "-t", "sjis"},
         bytes("\x82\xa0\r\n")},
        {"from utf16be", bytes("\x30\x42"), {"-f", "utf16be", "-t", "sjis"}, bytes("\x82\xa0")},
        {"from utf7", bytes("+ZeVnLIqe-"), {"-f", "utf7", "--no-bom"}, bytes("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e")},
        {"from utf32be with signature", bytes("\0\0\xfe\xff\0\0\x30\x42"), {"-t", "sjis"}, bytes("\x82\xa0")},
        {"from ebcdic", bytes("\x62\x25"), {"-f", "ebcdic", "-t", "sjis"}, bytes("a\n")},
        {"no-bom on an encoding without one keeps the text", bytes("\x82\xa0"), {"-f", "sjis", "-t", "eucjp", "--no-bom"},
         bytes("\xa4\xa2")},
        {"no-bom to utf32be", bytes("a"), {"-f", "sjis", "-t", "utf32be", "--no-bom"}, bytes("\0\0\0a")},
        {"beyond the BMP", bytes("caf\xc3\xa9 \xf0\x9f\x98\x80 \xf0\xa0\xae\xb7\xe9\x87\x8e \xe2\x82\xac\n"),
         {"-f", "utf8", "-t", "utf8", "--no-bom"},
         bytes("caf\xc3\xa9 \xf0\x9f\x98\x80 \xf0\xa0\xae\xb7\xe9\x87\x8e \xe2\x82\xac\n")},
        {"utf32 keeps all 21 bits", bytes("\x42\x30\x02\x00"), {"-f", "utf32le", "--no-bom"}, bytes("\xf0\xa3\x81\x82")},
        {"JIS X 0212 from eucjp", bytes("\x8f\xb0\xa1"), {"-f", "eucjp", "-t", "utf16be", "--no-bom"}, bytes("\x4e\x02")},
        {"signature only at the start", bytes("\xef\xbb\xbf" "a\xef\xbb\xbf"), {"-t", "utf16be", "--no-bom"},
         bytes("\0a\xfe\xff")},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        put("in", c.input);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", "out", "in"});
        RunResult r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(get("out"), c.expected);
        EXPECT_EQ(workFiles(), (std::vector<std::string>{"in", "out"}));
    }
}

struct NewlineCase {
    const char* name;
    std::string input;
    const char* mode;
    std::string expected;
};

// What the text could not keep: one warning line on standard error, exit 0; with --strict an error,
// exit 1, and no output (an old one left as it was).
TEST_F(PennaroConv, ReportsLossesAndFailsOnThemWhenStrict) {
    struct Case {
        const char* name;
        std::string input;
        std::vector<std::string> args;
        std::string output;  // without --strict
        std::string warning;
    };
    std::string lines70000;
    for (int i = 0; i < 70000; ++i) lines70000 += "a\n";
    const Case cases[] = {
        {"stray bytes of UTF-8 are kept", bytes("a\xc0\xaf\n\xff"), {"-f", "utf8", "-t", "utf8", "--no-bom"},
         bytes("a\xc0\xaf\n\xff"), "3 invalid utf8 sequences (the first at 1:2)"},
        {"stray bytes of UTF-8 into UTF-16", bytes("a\x80"), {"-f", "utf8", "-t", "utf16le", "--no-bom"},
         bytes("a\0\xfd\xff"),
         "1 invalid utf8 sequence (the first at 1:2), 1 character with no form in utf16le (the first at 1:2)"},
        {"no form in Shift-JIS", bytes("ab\ncd\xf0\x9f\x98\x80\xea\xb0\x80"), {"-f", "utf8", "-t", "sjis"},
         bytes("ab\ncd??"), "2 characters with no form in sjis (the first at 2:3)"},
        {"a lead byte cut short", bytes("a\x82"), {"-f", "sjis", "-t", "eucjp"}, bytes("a?"),
         "1 invalid sjis sequence (the first at 1:2), 1 character with no form in eucjp (the first at 1:2)"},
        {"EUC-JP byte without a trail byte", bytes("\x82" "A"), {"-f", "eucjp", "-t", "utf8", "--no-bom"},
         bytes("\xef\xbf\xbd" "A"), "1 invalid eucjp sequence (the first at 1:1)"},
        {"kanji into EBCDIC", bytes("a\x82\xa0"), {"-f", "sjis", "-t", "ebcdic"}, bytes("\x62\x6f"),
         "1 character with no form in ebcdic (the first at 1:2)"},
        // Bytes without a character never reach another encoding as private-use characters, nor
        // private-use characters of U+E758 on another encoding as bytes.
        {"Shift-JIS bytes without a character into UTF-8", bytes("a\x82 b"), {"-f", "sjis", "-t", "utf8", "--no-bom"},
         bytes("a\xef\xbf\xbd b"), "1 invalid sjis sequence (the first at 1:2)"},
        {"EBCDIC bytes without a character into UTF-16", bytes("\x62\x25\x62\x4f"),
         {"-f", "ebcdic", "-t", "utf16be", "--no-bom"}, bytes("\0a\0\n\0a\xff\xfd"),
         "1 invalid ebcdic sequence (the first at 2:2)"},
        {"private use into Shift-JIS", bytes("a\xee\xbb\x95" "A\xee\x9d\x98"), {"-f", "utf8", "-t", "sjis"},
         bytes("a?A?"), "2 characters with no form in sjis (the first at 1:2)"},
        // The seven one-way best fits: read back, each becomes another character.
        {"near forms into Shift-JIS", bytes("\xe3\x80\x9c\xe2\x88\x92\n\xc2\xa2\xc2\xa3\xc2\xac\xe2\x80\x96\xe2\x80\x94"),
         {"-f", "utf8", "-t", "sjis"}, bytes("\x81\x60\x81\x7c\n\x81\x91\x81\x92\x81\xca\x81\x61\x81\x5c"),
         "7 characters written as a near form (the first at 1:1)"},
        {"near forms into EUC-JP", bytes("ab\xe3\x80\x9c\xef\xbd\x9e"), {"-f", "utf8", "-t", "eucjp"},
         bytes("ab\xa1\xc1\xa1\xc1"), "1 character written as a near form (the first at 1:3)"},
        {"near form into ISO-2022-JP", bytes("x\n\xe2\x88\x92"), {"-f", "utf8", "-t", "jis"},
         bytes("x\n\x1b$B!]\x1b(B"), "1 character written as a near form (the first at 2:1)"},
        {"near form beside a character without one", bytes("\xe2\x80\x94\xf0\x9f\x98\x80"), {"-f", "utf8", "-t", "sjis"},
         bytes("\x81\x5c?"),
         "1 character with no form in sjis (the first at 1:2), 1 character written as a near form (the first at 1:1)"},
        // Far into the text, past many blocks, the places are still counted from the start.
        {"invalid input on line 70001", lines70000 + bytes("\x82" "A"), {"-f", "eucjp", "-t", "utf8"},
         lines70000 + bytes("\xef\xbf\xbd" "A"), "1 invalid eucjp sequence (the first at 70001:1)"},
        {"a near form on line 70001", lines70000 + bytes("x\xe2\x80\x94"), {"-f", "utf8", "-t", "sjis"},
         lines70000 + bytes("x\x81\x5c"), "1 character written as a near form (the first at 70001:2)"},
        // -n keep writes the most frequent line end: the others are changed.
        {"mixed line ends folded", bytes("a\r\nb\nc\r\nd\re"), {"-f", "sjis", "-t", "sjis"}, bytes("a\r\nb\r\nc\r\nd\r\ne"),
         "2 line ends changed to crlf"},
        {"one line end folded", bytes("a\nb\r\nc\n"), {"-f", "sjis", "-t", "utf8"}, bytes("a\nb\nc\n"),
         "1 line end changed to lf"},
        {"everything at once", bytes("\x82\r\xe2\r\r\n"), {"-f", "sjis", "-t", "eucjp"}, bytes("?\r?\r\r"),
         "2 invalid sjis sequences (the first at 1:1), 2 characters with no form in eucjp (the first at 1:1), "
         "1 line end changed to cr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put("in", c.input);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", "out", "in"});
        RunResult lax = run(args);
        EXPECT_EQ(lax.status, 0) << lax.err;
        EXPECT_EQ(lax.err, "pennaro-conv: warning: in: " + c.warning + "\n");
        EXPECT_TRUE(get("out") == c.output) << get("out");

        put("out", "old");
        args.insert(args.begin(), "--strict");
        RunResult strict = run(args);
        EXPECT_EQ(strict.status, 1);
        EXPECT_EQ(strict.err, "pennaro-conv: error: in: " + c.warning + "\n");
        EXPECT_EQ(get("out"), "old");
        fs::remove(file("out"));
        args.resize(args.size() - 3);
        RunResult toStdout = run(args, c.input);
        EXPECT_EQ(toStdout.status, 1);
        EXPECT_EQ(toStdout.out, "");
        EXPECT_EQ(workFiles(), std::vector<std::string>{"in"});
    }
    put("in", "\x82\xa0");
    RunResult clean = run({"--strict", "-f", "sjis", "-t", "eucjp", "in"});
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.err, "");
    EXPECT_EQ(clean.out, "\xa4\xa2");
}

TEST_F(PennaroConv, WritesLineEndsByTheNewlineMode) {
    // Two CR LF, one LF, one CR: CR LF is the most frequent.
    const std::string mixed = "a\r\nb\nc\rd\r\n";
    const NewlineCase cases[] = {
        {"keep crlf", mixed, "keep", "a\r\nb\r\nc\r\nd\r\n"},
        {"lf", mixed, "lf", "a\nb\nc\nd\n"},
        {"cr", mixed, "cr", "a\rb\rc\rd\r"},
        {"crlf", "a\nb\n", "crlf", "a\r\nb\r\n"},
        {"keep lf", "a\nb\nc\r\n", "keep", "a\nb\nc\n"},
        {"keep cr", "a\rb\rc\r\nd\n", "keep", "a\rb\rc\rd\r"},
        {"keep without line ends", "ab", "keep", "ab"},
        {"lead byte before a line end", "\x82\n\n", "crlf", "\x82\r\n\r\n"},
    };
    for (const NewlineCase& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = run({"-f", "sjis", "-t", "sjis", "-n", c.mode}, c.input);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.expected);
    }
}

// Text far longer than one run to the writer, with double-byte characters and line ends falling on
// every possible position, survives a round trip through each Unicode encoding and each newline mode.
TEST_F(PennaroConv, LongTextRoundTrips) {
    std::string lf;
    const char* pieces[] = {"\x82\xa0", "a", "\x93\xfa\x96\x7b", "\xb1", "\n", "\x88\x9f", "xy", "\x81\x5c"};
    for (int i = 0; i < 60000; ++i) {
        lf += pieces[(i * 7 + i / 5) % 8];
        // Now and then a line longer than any run, its characters misaligned with any power of two.
        if (i % 9001 == 0) {
            for (int k = 0; k < 1700; ++k) lf += k % 3 ? "\x88\x9f" : "b";
        }
    }
    std::string crlf;
    for (char ch : lf) {
        if (ch == '\n') crlf += '\r';
        crlf += ch;
    }
    put("lf.sjis", lf);
    put("crlf.sjis", crlf);
    for (const char* via : {"utf8", "utf16le", "utf16be", "utf7", "eucjp", "jis"}) {
        SCOPED_TRACE(via);
        ASSERT_EQ(run({"-f", "sjis", "-t", via, "-n", "crlf", "-o", "mid", "lf.sjis"}).status, 0);
        RunResult back = run({"-f", via, "-t", "sjis", "mid"});
        EXPECT_EQ(back.status, 0);
        EXPECT_TRUE(back.out == crlf) << "round trip differs";
        back = run({"-f", via, "-t", "sjis", "-n", "lf", "mid"});
        EXPECT_TRUE(back.out == lf) << "round trip to LF differs";
    }
}

TEST_F(PennaroConv, GuessesEncodingAndNewline) {
    put("sjis", "\x82\xa0\x82\xa2\r\n\x82\xa4\r\n");
    put("euc", "\xa4\xa2\xa4\xa4\n");
    put("utf8", "\xef\xbb\xbf" "abc\rd\re\r\n");
    put("utf16", bytes("\xff\xfe" "a\0"));

    RunResult one = run({"--guess", "sjis"});
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.out, "sjis crlf\n");

    RunResult several = run({"--guess", "sjis", "euc", "utf8", "utf16"});
    EXPECT_EQ(several.status, 0);
    EXPECT_EQ(several.out, "sjis: sjis crlf\neuc: eucjp lf\nutf8: utf8 cr\nutf16: utf16le none\n");

    // A text without a line end has none, whatever its encoding.
    put("flat", "\x82\xa0\x82\xa2\x82\xa4");
    put("empty", "");
    EXPECT_EQ(run({"--guess", "flat", "empty"}).out, "flat: sjis none\nempty: utf8 none\n");

    RunResult fromStdin = run({"--guess", "-"}, "\xa4\xa2\xa4\xa4\xa4\xa6\n\n");
    EXPECT_EQ(fromStdin.status, 0);
    EXPECT_EQ(fromStdin.out, "eucjp lf\n");

    // A missing input is reported and the others are still guessed.
    RunResult missing = run({"--guess", "sjis", "nothere", "euc"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "sjis: sjis crlf\neuc: eucjp lf\n");
    EXPECT_NE(missing.err.find("'nothere'"), std::string::npos) << missing.err;
}

TEST_F(PennaroConv, UsesStandardInputAndOutput) {
    // Detection reads the start of the text twice, also from a pipe-like standard input.
    RunResult detected = run({"--no-bom"}, "\xa4\xa2\xa4\xa4\n");
    EXPECT_EQ(detected.status, 0);
    EXPECT_EQ(detected.out, "\xe3\x81\x82\xe3\x81\x84\n");

    RunResult dashes = run({"-t", "utf16le", "-o", "-", "-"}, "\xef\xbb\xbf" "a");
    EXPECT_EQ(dashes.status, 0);
    EXPECT_EQ(dashes.out, bytes("\xff\xfe" "a\0"));

    RunResult toFile = run({"-f", "sjis", "-o", "out"}, "\x82\xa0");
    EXPECT_EQ(toFile.status, 0);
    EXPECT_EQ(toFile.out, "");
    EXPECT_EQ(get("out"), "\xe3\x81\x82");
}

TEST_F(PennaroConv, OutputOntoTheInputReplacesItKeepingItsMode) {
    put("doc.txt", "\x82\xa0\r\n\x82\xa2");
    ASSERT_EQ(chmod(file("doc.txt").c_str(), 0640), 0);
    RunResult r = run({"-f", "sjis", "-t", "eucjp", "-o", "doc.txt", "doc.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(get("doc.txt"), "\xa4\xa2\r\n\xa4\xa4");
    EXPECT_EQ(workFiles(), std::vector<std::string>{"doc.txt"});
    struct stat st;
    ASSERT_EQ(stat(file("doc.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // Through a symbolic link the file itself is replaced and the link stays.
    fs::create_symlink("doc.txt", file("link"));
    r = run({"-f", "eucjp", "-t", "sjis", "-o", "link", "link"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(file("link")));
    EXPECT_EQ(get("doc.txt"), "\x82\xa0\r\n\x82\xa2");
}

struct FailureCase {
    const char* name;
    std::vector<std::string> args;
    const char* named;  // what the message must name
};

TEST_F(PennaroConv, IoErrorsExitOneAndLeaveNothingBehind) {
    put("in", "abc\r\n");
    put("old", "keep me");
    fs::create_directory(file("dir"));
    const FailureCase cases[] = {
        {"missing input", {"-o", "out", "missing.txt"}, "'missing.txt'"},
        {"input is a folder", {"-o", "out", "dir"}, "'dir'"},
        {"output folder missing", {"-o", "nofolder/out", "in"}, "'nofolder/out'"},
        {"output folder is a file", {"-o", "in/out", "in"}, "'in/out'"},
        // No one, not even the superuser, may create files in the top folder of sysfs.
        {"output folder not writable", {"-o", "/sys/pennaro-conv-out", "in"}, "'/sys/pennaro-conv-out'"},
        {"output is a folder", {"-o", "dir", "in"}, "'dir'"},
        {"full device", {"-o", "/dev/full", "in"}, "'/dev/full'"},
        {"missing input with an existing output", {"-o", "old", "missing.txt"}, "'missing.txt'"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = run(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(workFiles(), (std::vector<std::string>{"dir", "in", "old"}));
        EXPECT_TRUE(fs::is_empty(file("dir")));
        EXPECT_EQ(get("old"), "keep me");
    }
    RunResult full = run({"in"}, "", "/dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find("standard output"), std::string::npos) << full.err;
    RunResult guessFull = run({"--guess", "in"}, "", "/dev/full");
    EXPECT_EQ(guessFull.status, 1);
}

// A file that cannot be written completely is never left half-written: here the file size limit
// stops the writes, and the old output stays as it was.
TEST_F(PennaroConv, ShortWriteKeepsTheOldOutput) {
    put("in", std::string(200000, 'x'));
    put("out", "old text");
    RunResult r = runWithFileSizeLimit(65536, {"-f", "sjis", "-t", "utf16le", "-o", "out", "in"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("'out'"), std::string::npos) << r.err;
    EXPECT_EQ(get("out"), "old text");
    EXPECT_EQ(workFiles(), (std::vector<std::string>{"in", "out"}));
}

// Standard output that is an empty file is written in place; other files and streams get the text
// appended or copied at their offset, as a shell redirection would have them.
struct RedirectionCase {
    const char* name;
    std::optional<std::string> before;  // what f holds before the command; none: f does not exist
    const char* command;                // run by sh in work/; $C is the converter, $T its arguments and input
    std::string expectedBefore, expectedAfter;  // f holds expectedBefore + the text + expectedAfter
};

TEST_F(PennaroConv, WritesStandardOutputWhereTheShellPointsIt) {
    std::string prose = readAll(PENNARO_CONV_PROSE);
    std::string text;
    // Longer than the text layer's write buffer several times over.
    for (int i = 0; i < 200; ++i) text += prose;
    put("in", text);
    ASSERT_EQ(run({"-t", "eucjp", "-o", "expected", "in"}).status, 0);
    const std::string converted = get("expected");
    ASSERT_GT(converted.size(), 200000u);
    const RedirectionCase cases[] = {
        {"empty file", std::nullopt, "\"$C\" $T > f", "", ""},
        {"the shell writes after it", std::nullopt, "{ \"$C\" $T; echo tail; } > f", "", "tail\n"},
        {"the shell wrote before it", std::nullopt, "{ echo head; \"$C\" $T; } > f", "head\n", ""},
        {"appended to a file with text", "old\n", "\"$C\" $T >> f", "old\n", ""},
        {"appended to an empty file", "", "\"$C\" $T >> f", "", ""},
        {"through a pipe", std::nullopt, "\"$C\" $T | cat > f", "", ""},
        // Opened without truncating, a longer file keeps what lies beyond the text and what the shell
        // writes next follows the text.
        {"over a file with text", std::string(400000, 'z'), "{ \"$C\" $T; echo tail; } 1<> f", "",
         "tail\n" + std::string(400000 - converted.size() - 5, 'z')},
    };
    for (const RedirectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        fs::remove(file("f"), ignored);
        if (c.before) put("f", *c.before);
        std::string script = std::string("cd '") + work.string() + "' && TMPDIR='" + tmp.string() + "' C='" +
                             PENNARO_CONV + "' T='-t eucjp in' sh -c '" + c.command + "' 2> '" +
                             (io / "stderr").string() + "'";
        // The command in single quotes must not contain one itself.
        ASSERT_EQ(std::string(c.command).find('\''), std::string::npos);
        EXPECT_EQ(std::system(script.c_str()), 0) << readAll(io / "stderr");
        EXPECT_EQ(readAll(io / "stderr"), "");
        std::string got = get("f");
        EXPECT_TRUE(got == c.expectedBefore + converted + c.expectedAfter)
            << got.size() << " bytes, expected " << c.expectedBefore.size() + converted.size() + c.expectedAfter.size();
        EXPECT_TRUE(fs::is_empty(tmp)) << "temporary files left behind";
    }
}

// Standard output that is written in place and cannot take the whole text is emptied again.
TEST_F(PennaroConv, ShortWriteLeavesStandardOutputEmpty) {
    put("in", std::string(200000, 'x'));
    RunResult r = runWithFileSizeLimit(65536, {"-f", "sjis", "-t", "utf16le", "in"}, file("out").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("'standard output'"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(get("out"), "");
    EXPECT_EQ(workFiles(), (std::vector<std::string>{"in", "out"}));
}

// Names that are not UTF-8 (a Shift-JIS name, say) are read and written under their own bytes and
// named by them in messages.
TEST_F(PennaroConv, NamesThatAreNotUtf8) {
    put("bad\xff", "\x82\xa0");
    RunResult in = run({"-f", "sjis", "-t", "eucjp", "-o", "out", "bad\xff"});
    EXPECT_EQ(in.status, 0) << in.err;
    EXPECT_EQ(get("out"), "\xa4\xa2");
    put("\x93\xfa\x96\x7b", "\x82\xa0");
    RunResult out = run({"-f", "sjis", "-t", "eucjp", "-o", "out\xfe", "\x93\xfa\x96\x7b"});
    EXPECT_EQ(out.status, 0) << out.err;
    EXPECT_EQ(get("out\xfe"), "\xa4\xa2");
    RunResult missing = run({"-o", "out", "missing\xff"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("'missing'$'\\377'"), std::string::npos) << missing.err;
    EXPECT_EQ(workFiles(), (std::vector<std::string>{"bad\xff", "out", "out\xfe", "\x93\xfa\x96\x7b"}));
}

// Pipes, process substitutions and devices are read to their end like standard input, then
// converted with their encoding detected from the start of the text.
TEST_F(PennaroConv, ReadsStreamsLikeStandardInput) {
    const std::string sjis = "\x93\xfa\x96\x7b\r\nabc\r\n";
    put("in", sjis);
    ASSERT_EQ(mkfifo(file("fifo").c_str(), 0644), 0);
    const struct {
        const char* name;
        const char* command;  // run by bash in work/; $C is the converter
        std::string expected;
    } cases[] = {
        {"a named pipe", "cat in > fifo & \"$C\" -t eucjp fifo", "\xc6\xfc\xcb\xdc\r\nabc\r\n"},
        {"a process substitution", "\"$C\" -t eucjp <(cat in)", "\xc6\xfc\xcb\xdc\r\nabc\r\n"},
        {"a character device", "\"$C\" -t eucjp /dev/null", ""},
        {"guessing a process substitution", "\"$C\" --guess <(cat in)", "sjis crlf\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(std::string(c.command).find('\''), std::string::npos);
        std::string script = "cd '" + work.string() + "' && TMPDIR='" + tmp.string() + "' C='" + PENNARO_CONV +
                             "' bash -c '" + c.command + "' > '" + (io / "stdout").string() + "' 2> '" +
                             (io / "stderr").string() + "'";
        EXPECT_EQ(std::system(script.c_str()), 0) << readAll(io / "stderr");
        EXPECT_EQ(readAll(io / "stdout"), c.expected);
        EXPECT_TRUE(fs::is_empty(tmp)) << "temporary files left behind";
    }
}

// Ended by a kill while it converts a stream into a file, the converter leaves no temporary file
// behind.
TEST_F(PennaroConv, AKillMidConversionLeavesNothingBehind) {
    ASSERT_EQ(mkfifo(file("fifo").c_str(), 0644), 0);
    std::string tmpdirEntry = "TMPDIR=" + tmp.string();
    char* envp[] = {tmpdirEntry.data(), nullptr};
    std::string in = file("fifo").string(), out = file("out").string();
    char* argv[] = {const_cast<char*>(PENNARO_CONV), const_cast<char*>("-o"), out.data(), in.data(), nullptr};
    pid_t pid;
    ASSERT_EQ(posix_spawn(&pid, PENNARO_CONV, nullptr, nullptr, argv, envp), 0);
    int fd = ::open(in.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    // More than a pipe holds: once written, the converter has taken part of it into its output.
    std::string text(200000, 'a');
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ::close(fd);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(fs::is_empty(tmp)) << "temporary files left behind";
    EXPECT_EQ(workFiles(), std::vector<std::string>{"fifo"});
}

// A read that fails, at the start or part way, is an error: no text of the part read is written.
TEST_F(PennaroConv, ReadFailuresExitOne) {
    std::string text;
    while (text.size() < 300000) text += "\x82\xa0line\r\n";
    put("failing.txt", text);
    put("out", "keep me");
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* failAt;  // byte from which reads of failing.txt fail; null: none injected
        const char* named;
    } cases[] = {
        {"a file that cannot be read at all", {"-o", "out", "/proc/self/mem"}, nullptr, "'/proc/self/mem'"},
        {"a read failing part way", {"-o", "out", "failing.txt"}, "200000", "'failing.txt'"},
        {"the first read failing", {"-o", "out", "failing.txt"}, "0", "'failing.txt'"},
        {"guessing", {"--guess", "failing.txt"}, "100000", "'failing.txt'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.failAt) {
            ::setenv("LD_PRELOAD", PENNARO_READ_FAILURE_SHIM, 1);
            ::setenv("PENNARO_FAILING_NAME", "/failing.txt", 1);
            ::setenv("PENNARO_FAILING_AT", c.failAt, 1);
            const char* asan = std::getenv("ASAN_OPTIONS");
            ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":verify_asan_link_order=0").c_str(), 1);
        }
        RunResult r = run(c.args);
        if (c.failAt) {
            ::unsetenv("LD_PRELOAD");
            ::unsetenv("PENNARO_FAILING_NAME");
            ::unsetenv("PENNARO_FAILING_AT");
        }
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Input/output error"), std::string::npos) << r.err;
        EXPECT_EQ(get("out"), "keep me");
        EXPECT_EQ(workFiles(), (std::vector<std::string>{"failing.txt", "out"}));
    }
}

// An input that never ends stops the converter with a message once its output cannot be written,
// never a hang; here the file size limit is reached.
TEST_F(PennaroConv, AnEndlessInputIsRefused) {
    RunResult r = runWithFileSizeLimit(1 << 20, {"-o", "out", "/dev/zero"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("'/dev/zero'"), std::string::npos) << r.err;
    EXPECT_EQ(workFiles(), std::vector<std::string>{});
}

// A standard stream that is closed fails like any unusable file: the converter must not take its
// descriptor number for a file of its own and report success.
TEST_F(PennaroConv, ClosedStandardStreamsFail) {
    put("in", "abc");
    RunResult noStdout = run({"in"}, "", CLOSED);
    EXPECT_EQ(noStdout.status, 1);
    EXPECT_NE(noStdout.err.find("standard output"), std::string::npos) << noStdout.err;
    RunResult noGuessOut = run({"--guess", "in"}, "", CLOSED);
    EXPECT_EQ(noGuessOut.status, 1);
    RunResult noStdin = run({"-o", "out"}, CLOSED);
    EXPECT_EQ(noStdin.status, 1);
    EXPECT_NE(noStdin.err.find("standard input"), std::string::npos) << noStdin.err;
    EXPECT_EQ(workFiles(), std::vector<std::string>{"in"});
}

TEST_F(PennaroConv, UsageErrorsExitTwoWithTheUsage) {
    put("in", "abc");
    const std::vector<std::string> cases[] = {
        {"-x", "in"},
        {"--from", "sjis", "in"},
        {"-f", "latin1", "in"},
        {"-t", "detect", "in"},
        {"-n", "crcr", "in"},
        {"in", "-t"},
        {"in", "in"},
        {"--guess"},
        {"--guess", "-t", "sjis", "in"},
        {"-f", "utf-16", "in"},
        {"--bom", "-t", "sjis", "in"},
        {"--bom", "--no-bom", "in"},
        {"--list", "in"},
        {"-n", "as-is", "in"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0] + " " + (args.size() > 1 ? args[1] : ""));
        RunResult r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(USAGE_START), std::string::npos) << r.err;
        EXPECT_EQ(workFiles(), std::vector<std::string>{"in"});
    }
}

TEST_F(PennaroConv, HelpPrintsTheUsage) {
    RunResult r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind(USAGE_START, 0), 0u) << r.out;
    EXPECT_NE(r.out.find("--strict"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
}

TEST_F(PennaroConv, OptionsMayFollowTheInput) {
    put("in", "\x82\xa0");
    RunResult r = run({"in", "-f", "sjis", "-t", "eucjp"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "\xa4\xa2");
    put("-t", "\x82\xa2");
    r = run({"-f", "sjis", "-t", "eucjp", "--", "-t"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "\xa4\xa4");
}

// Real Japanese prose: the converter agrees with iconv in both directions and for EUC-JP.
TEST_F(PennaroConv, AgreesWithIconvOnProse) {
    if (access("/usr/bin/iconv", X_OK) != 0) GTEST_SKIP() << "iconv is not installed";
    fs::copy_file(PENNARO_CONV_PROSE, file("prose.utf8"));
    auto iconvTo = [&](const char* to, const char* name) {
        std::string cmd = std::string("/usr/bin/iconv -f UTF-8 -t ") + to + " '" + file("prose.utf8").string() +
                          "' > '" + file(name).string() + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    };
    iconvTo("CP932", "prose.sjis");
    iconvTo("EUC-JP", "prose.euc");
    const std::string utf8 = get("prose.utf8");
    const std::string sjis = get("prose.sjis");

    RunResult toUtf8 = run({"-f", "sjis", "--no-bom", "prose.sjis"});
    EXPECT_EQ(toUtf8.status, 0);
    EXPECT_TRUE(toUtf8.out == utf8);
    RunResult toSjis = run({"-f", "utf8", "-t", "sjis", "prose.utf8"});
    EXPECT_TRUE(toSjis.out == sjis);
    RunResult fromEuc = run({"--no-bom", "prose.euc"});
    EXPECT_TRUE(fromEuc.out == utf8);
    RunResult guessed = run({"--guess", "prose.sjis", "prose.euc", "prose.utf8"});
    EXPECT_EQ(guessed.out, "prose.sjis: sjis lf\nprose.euc: eucjp lf\nprose.utf8: utf8 lf\n");
}

// Every character that code page 932 has: iconv picks them out of the whole Basic Multilingual
// Plane, and the converter must read and write each of them as iconv does.
TEST_F(PennaroConv, AgreesWithIconvOnEveryCharacter) {
    if (access("/usr/bin/iconv", X_OK) != 0) GTEST_SKIP() << "iconv is not installed";
    std::string plane;
    for (uint32_t u = 0x20; u <= 0xFFFF; ++u) {
        if ((u >= 0x7F && u < 0xA0) || (u >= 0xD800 && u < 0xE000) || u == 0xFEFF) continue;
        if (u < 0x80) {
            plane += static_cast<char>(u);
        } else if (u < 0x800) {
            plane += static_cast<char>(0xC0 | u >> 6);
            plane += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            plane += static_cast<char>(0xE0 | u >> 12);
            plane += static_cast<char>(0x80 | (u >> 6 & 0x3F));
            plane += static_cast<char>(0x80 | (u & 0x3F));
        }
        if (u % 64 == 0) plane += '\n';
    }
    put("plane.utf8", plane);
    auto iconv = [&](const char* options, const char* in, const char* out) {
        std::string cmd = std::string("/usr/bin/iconv ") + options + " '" + file(in).string() + "' > '" +
                          file(out).string() + "'";
        return std::system(cmd.c_str());
    };
    iconv("-c -f UTF-8 -t CP932", "plane.utf8", "all.sjis");  // -c: leave out what code page 932 lacks
    ASSERT_EQ(iconv("-f CP932 -t UTF-8", "all.sjis", "all.utf8"), 0);
    const std::string sjis = get("all.sjis");
    const std::string utf8 = get("all.utf8");
    ASSERT_GT(sjis.size(), 15000u);

    RunResult toUtf8 = run({"-f", "sjis", "--no-bom", "all.sjis"});
    EXPECT_EQ(toUtf8.status, 0);
    EXPECT_TRUE(toUtf8.out == utf8) << "Shift-JIS to UTF-8 differs from iconv";
    RunResult toSjis = run({"-f", "utf8", "-t", "sjis", "all.utf8"});
    EXPECT_EQ(toSjis.status, 0);
    EXPECT_TRUE(toSjis.out == sjis) << "UTF-8 to Shift-JIS differs from iconv";
}


// Encodings go by the names people type: IANA, WHATWG and iconv names and aliases, in any case,
// with '-' and '_' alike; names of other or ambiguous encodings are refused.
TEST_F(PennaroConv, TakesEncodingNamesAsPeopleTypeThem) {
    const struct {
        const char* shortName;
        std::vector<const char*> names;
        std::string text;  // あ in the encoding
    } encodings[] = {
        {"sjis", {"sjis", "Shift_JIS", "shift-jis", "SJIS", "cp932", "CP932", "windows-31j", "Windows-31J", "ms_kanji",
                  "MS_Kanji", "x-sjis", "csShiftJIS", "ms932"}, bytes("\x82\xa0")},
        {"eucjp", {"eucjp", "euc-jp", "EUC-JP", "euc_jp", "eucJP-ms", "EUCJP-MS", "euc-jp-ms", "x-euc-jp", "ujis",
                   "csEUCPkdFmtJapanese"}, bytes("\xa4\xa2")},
        {"jis", {"jis", "iso-2022-jp", "ISO-2022-JP", "iso_2022_jp", "csISO2022JP", "ISO2022JP"}, bytes("\x1b$B$\"\x1b(B")},
        {"utf8", {"utf8", "utf-8", "UTF-8", "UTF8", "utf_8", "unicode-1-1-utf-8"}, bytes("\xe3\x81\x82")},
        {"utf16le", {"utf16le", "utf-16le", "UTF-16LE", "utf_16le"}, bytes("\x42\x30")},
        {"utf16be", {"utf16be", "utf-16be", "UTF-16BE"}, bytes("\x30\x42")},
        {"utf32le", {"utf32le", "utf-32le", "UTF-32LE"}, bytes("\x42\x30\0\0")},
        {"utf32be", {"utf32be", "utf-32be", "UTF-32BE"}, bytes("\0\0\x30\x42")},
        {"utf7", {"utf7", "utf-7", "UTF-7", "csUnicode11UTF7"}, bytes("+MEI-")},
    };
    for (const auto& e : encodings) {
        for (const char* name : e.names) {
            SCOPED_TRACE(name);
            RunResult from = run({"-f", name, "-t", "utf8", "-n", "asis"}, e.text);
            EXPECT_EQ(from.status, 0) << from.err;
            EXPECT_EQ(from.out, "\xe3\x81\x82");
            RunResult to = run({"-f", "utf8", "-t", name, "--no-bom"}, "\xe3\x81\x82");
            EXPECT_EQ(to.status, 0) << to.err;
            EXPECT_EQ(to.out, run({"-f", "utf8", "-t", e.shortName, "--no-bom"}, "\xe3\x81\x82").out);
        }
    }
    // --guess and the messages keep the short names.
    put("in", "\x82\xa0\r\n");
    EXPECT_EQ(run({"--guess", "in"}).out, "sjis crlf\n");
    for (const char* refused : {"latin1", "utf-16", "utf-32", "shift jis", "sjis2", "utf--8", "", "euc"}) {
        SCOPED_TRACE(refused);
        RunResult r = run({"-f", refused, "in"});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.rfind("pennaro-conv: unknown encoding '" + std::string(refused) + "'", 0), 0u) << r.err;
    }
}

// --list shows every encoding with the names it takes, each of them accepted.
TEST_F(PennaroConv, ListsTheEncodingsAndTheirNames) {
    RunResult r = run({"--list"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    std::istringstream lines(r.out);
    std::string line;
    std::vector<std::string> shortNames;
    int names = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("        ", 0) != 0) {
            if (line.rfind("Names are", 0) != 0) shortNames.push_back(line.substr(0, line.find(' ')));
            continue;
        }
        std::istringstream words(line);
        std::string name;
        while (words >> name) {
            SCOPED_TRACE(name);
            ++names;
            // Each name writes and reads its encoding: the text comes back.
            EXPECT_EQ(runShell("printf abc | \"$C\" -f utf8 -t " + name + " | \"$C\" -f " + name + " -t utf8").out,
                      "abc");
        }
    }
    EXPECT_EQ(shortNames, (std::vector<std::string>{"sjis", "eucjp", "jis", "utf16le", "utf16be", "utf7", "utf8",
                                                    "utf32le", "utf32be", "ebcdic"}));
    EXPECT_GT(names, 50);
}

// Only UTF-16 and UTF-32 start with a byte-order mark unless asked; an empty text gives an empty file.
TEST_F(PennaroConv, WritesASignatureOnlyWhereWanted) {
    const ConversionCase cases[] = {
        {"utf8 none by default", bytes("\x82\xa0"), {"-f", "sjis", "-t", "utf8"}, bytes("\xe3\x81\x82")},
        {"utf8 with --bom", bytes("\x82\xa0"), {"-f", "sjis", "-t", "utf8", "--bom"}, bytes("\xef\xbb\xbf\xe3\x81\x82")},
        {"utf8 kept from a utf8 signature only when asked", bytes("\xef\xbb\xbf" "a"), {"-t", "utf8"}, bytes("a")},
        {"utf16le by default", bytes("a"), {"-f", "sjis", "-t", "utf16le"}, bytes("\xff\xfe" "a\0")},
        {"utf16be with --bom", bytes("a"), {"-f", "sjis", "-t", "utf16be", "--bom"}, bytes("\xfe\xff\0a")},
        {"utf32le without with --no-bom", bytes("a"), {"-f", "sjis", "-t", "utf32le", "--no-bom"}, bytes("a\0\0\0")},
        {"utf7 with --bom", bytes("a"), {"-f", "sjis", "-t", "utf7", "--bom"}, bytes("+/v8-a")},
        {"empty into utf8 with --bom", "", {"-f", "sjis", "-t", "utf8", "--bom"}, ""},
        {"empty into utf16le", "", {"-f", "sjis", "-t", "utf16le"}, ""},
        {"empty into jis", "", {"-f", "sjis", "-t", "jis"}, ""},
        {"jis without an opening ESC ( B, as iconv writes it", bytes("a\x82\xa0"), {"-f", "sjis", "-t", "jis"},
         bytes("a\x1b$B$\"\x1b(B")},
        {"empty detected", "", {"-t", "utf32be"}, ""},
        {"signature alone", bytes("\xff\xfe"), {"-t", "utf16le"}, ""},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        put("in", c.input);
        put("out", "old");
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", "out", "in"});
        RunResult r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(get("out"), c.expected);
        // The same through a pipe to a pipe.
        RunResult piped = runShell("cat in | \"$C\" " + joined(c.args) + " | cat");
        EXPECT_EQ(piped.status, 0) << piped.err;
        EXPECT_EQ(piped.out, c.expected);
    }
}

// -n keep and asis on a stream: what cannot be read twice is decided by its first block of text.
TEST_F(PennaroConv, KeepsLineEndsOfAStreamByItsFirstBlock) {
    // A first block of LF lines, then many more CR LF lines: the file is mostly CR LF.
    std::string lfStart, crlfRest;
    for (int i = 0; i < 20000; ++i) lfStart += "ab\n";
    for (int i = 0; i < 30000; ++i) crlfRest += "cd\r\n";
    put("in", lfStart + crlfRest);
    std::string asLf = lfStart, asCrlf;
    for (int i = 0; i < 30000; ++i) asLf += "cd\n";
    for (int i = 0; i < 20000; ++i) asCrlf += "ab\r\n";
    asCrlf += crlfRest;

    RunResult file = run({"-f", "sjis", "-t", "sjis", "-o", "out", "in"});
    EXPECT_EQ(file.status, 0);
    EXPECT_EQ(file.err, "pennaro-conv: warning: in: 20000 line ends changed to crlf\n");
    EXPECT_TRUE(get("out") == asCrlf);

    // Converted ahead with the first block's line end, the text is converted again once the count of
    // the whole file disagrees: into standard output written in place, and through a temporary file.
    RunResult toStdout = run({"-f", "sjis", "-t", "sjis", "in"});
    EXPECT_EQ(toStdout.err, "pennaro-conv: warning: in: 20000 line ends changed to crlf\n");
    EXPECT_TRUE(toStdout.out == asCrlf);
    put("appended", "head\n");
    EXPECT_EQ(runShell("\"$C\" -f sjis -t sjis in >> appended").status, 0);
    EXPECT_TRUE(get("appended") == "head\n" + asCrlf);
    // Into a pipe, which cannot be started again, the count comes first.
    RunResult intoPipe = runShell("\"$C\" -f sjis -t sjis in | cat");
    EXPECT_TRUE(intoPipe.out == asCrlf);

    RunResult pipe = runShell("cat in | \"$C\" -f sjis -t sjis");
    EXPECT_EQ(pipe.status, 0);
    EXPECT_EQ(pipe.err, "pennaro-conv: warning: standard input: 30000 line ends changed to lf\n");
    EXPECT_TRUE(pipe.out == asLf);
    // Detected, the stream goes through the same way.
    RunResult detected = runShell("cat in | \"$C\" -t sjis");
    EXPECT_EQ(detected.err, "pennaro-conv: warning: standard input: 30000 line ends changed to lf\n");
    EXPECT_TRUE(detected.out == asLf);

    RunResult strict = runShell("cat in | \"$C\" --strict -f sjis -t sjis");
    EXPECT_EQ(strict.status, 1);
    EXPECT_EQ(strict.out, "");
    EXPECT_EQ(strict.err, "pennaro-conv: error: standard input: 30000 line ends changed to lf\n");

    // A first block without line ends: the first line end decides.
    put("flat", std::string(100000, 'x') + "\r\ny\nz\r\n");
    RunResult flat = runShell("cat flat | \"$C\" -f utf8 -t utf8");
    EXPECT_EQ(flat.err, "pennaro-conv: warning: standard input: 1 line end changed to crlf\n");
    EXPECT_TRUE(flat.out == std::string(100000, 'x') + "\r\ny\r\nz\r\n");

    // asis keeps every line end, also across blocks and encodings.
    const std::string mixed = "a\r\nb\nc\rd\r\n\r\r\n\n" + lfStart + crlfRest + "\r";
    put("mixed", mixed);
    for (const char* via : {"sjis", "utf16le", "utf7", "jis"}) {
        SCOPED_TRACE(via);
        RunResult there = runShell(std::string("cat mixed | \"$C\" -f sjis -t ") + via + " -n asis | \"$C\" -f " + via +
                                   " -t sjis -n asis");
        EXPECT_EQ(there.status, 0) << there.err;
        EXPECT_EQ(there.err, "");
        EXPECT_TRUE(there.out == mixed);
    }
    RunResult strictAsis = run({"--strict", "-f", "sjis", "-t", "sjis", "-n", "asis", "mixed"});
    EXPECT_EQ(strictAsis.status, 0) << strictAsis.err;
    EXPECT_TRUE(strictAsis.out == mixed);
}

// The first pass over a file counts its line ends exactly, wherever they fall in its words and
// blocks: a majority of one decides, in every unit size.
TEST_F(PennaroConv, KeepCountsTheLineEndsOfAFileExactly) {
    const struct {
        int cr, lf, crlf;
        const char* kept;
    } mixes[] = {{0, 40, 41, "crlf"}, {0, 41, 40, "lf"}, {41, 0, 40, "cr"}, {40, 0, 41, "crlf"}, {20, 21, 0, "lf"},
                 {21, 20, 20, "cr"}};
    for (const char* encoding : {"sjis", "utf16le", "utf16be", "utf32le", "utf32be"}) {
        for (const auto& m : mixes) {
            for (int shift = 0; shift < 9; ++shift) {
                SCOPED_TRACE(std::string(encoding) + " " + m.kept + " shifted by " + std::to_string(shift));
                // The line ends in a scrambled order, after lines of 0 to 6 characters.
                std::vector<const char*> ends;
                ends.insert(ends.end(), static_cast<size_t>(m.cr), "\r");
                ends.insert(ends.end(), static_cast<size_t>(m.lf), "\n");
                ends.insert(ends.end(), static_cast<size_t>(m.crlf), "\r\n");
                std::string text(static_cast<size_t>(shift), 'y');
                for (size_t i = 0; i < ends.size(); ++i) {
                    text += std::string((i * 5) % 7, 'x');
                    text += ends[(i * 37) % ends.size()];
                }
                put("text", text);
                ASSERT_EQ(run({"-f", "sjis", "-t", encoding, "-n", "asis", "--no-bom", "-o", "in", "text"}).status, 0);
                RunResult r = run({"-f", encoding, "-t", "sjis", "in"});
                int changed = m.cr + m.lf + m.crlf -
                              (std::string(m.kept) == "cr" ? m.cr : std::string(m.kept) == "lf" ? m.lf : m.crlf);
                EXPECT_EQ(r.err, "pennaro-conv: warning: in: " + std::to_string(changed) + " line ends changed to " +
                                     m.kept + "\n");
            }
        }
    }
    // A large file is counted in parts side by side: a CR LF across every 4 KB boundary, one more of
    // them than lone LFs, so that a pair lost where two parts meet would make LF the majority.
    const int blocks = 2560;
    std::string large;
    for (int i = 0; i < blocks; ++i) large += "\n" + std::string(4094, 'x') + "\r";
    for (int i = 0; i < blocks - 3; ++i) large += "z\n";
    put("large", large);
    RunResult r = run({"-f", "sjis", "-t", "sjis", "large"});
    EXPECT_EQ(r.err, "pennaro-conv: warning: large: " + std::to_string(blocks - 1) + " line ends changed to crlf\n");
}

// The converter is a filter: it writes converted text while its input still comes, in the same
// small memory whatever the length, so a pipe much larger than its buffers flows through it.
TEST_F(PennaroConv, StreamsAPipeLargerThanItsBuffers) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-f", "sjis", "-t", "utf8"},
                                                 std::vector<std::string>{"-t", "utf8"}}) {
        SCOPED_TRACE(args.size());
        int in[2], out[2];
        ASSERT_EQ(pipe(in), 0);
        ASSERT_EQ(pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<char*> argv{const_cast<char*>(PENNARO_CONV)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_t pid;
        ASSERT_EQ(posix_spawn(&pid, PENNARO_CONV, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        // 8 MB of あい⏎ in pieces; the converted text must come out while the input is still open.
        const std::string piece = [] {
            std::string p;
            for (int i = 0; i < 20000; ++i) p += "\x82\xa0\x82\xa2\n";
            return p;
        }();
        const std::string expectedPiece = [] {
            std::string p;
            for (int i = 0; i < 20000; ++i) p += "\xe3\x81\x82\xe3\x81\x84\n";
            return p;
        }();
        // Both ends without waiting, so that neither side blocks the other; poll waits for either.
        fcntl(in[1], F_SETFL, O_NONBLOCK);
        fcntl(out[0], F_SETFL, O_NONBLOCK);
        const size_t total = 80 * piece.size();
        std::string got;
        char chunk[65536];
        size_t sent = 0;
        bool outputBeforeEnd = false;
        while (true) {
            struct pollfd ends[2] = {{sent < total ? in[1] : -1, POLLOUT, 0}, {out[0], POLLIN, 0}};
            // Generous: only a converter that waits for the end of its input runs into it.
            ASSERT_GT(poll(ends, 2, 60000), 0) << "the converter stopped";
            if (ends[0].revents & POLLOUT) {
                ssize_t n = ::write(in[1], piece.data() + sent % piece.size(), piece.size() - sent % piece.size());
                ASSERT_GT(n, 0);
                sent += static_cast<size_t>(n);
                if (sent == total) ::close(in[1]);
            }
            if (ends[1].revents & (POLLIN | POLLHUP)) {
                ssize_t n = ::read(out[0], chunk, sizeof chunk);
                if (n == 0) break;
                if (n > 0) got.append(chunk, static_cast<size_t>(n));
                if (sent < total && !got.empty()) outputBeforeEnd = true;
            }
        }
        EXPECT_TRUE(outputBeforeEnd) << "nothing came out before the input ended";
        ::close(out[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ASSERT_EQ(got.size(), 80 * expectedPiece.size());
        for (size_t at = 0; at < got.size(); at += expectedPiece.size())
            ASSERT_TRUE(got.compare(at, expectedPiece.size(), expectedPiece) == 0) << "differs at " << at;
    }
}

// -o rewrites a file with several hard links in place, so every link has the new text; --strict
// failing leaves it untouched.
TEST_F(PennaroConv, OutputKeepsHardLinks) {
    put("doc", "\x82\xa0\r\n\x82\xa2 old text that is longer");
    ASSERT_EQ(chmod(file("doc").c_str(), 0640), 0);
    ASSERT_EQ(link(file("doc").c_str(), file("other").c_str()), 0);
    struct stat before;
    ASSERT_EQ(stat(file("doc").c_str(), &before), 0);
    put("in", "\x82\xa4");
    RunResult r = run({"-f", "sjis", "-t", "eucjp", "-o", "doc", "in"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(get("doc"), "\xa4\xa6");
    EXPECT_EQ(get("other"), "\xa4\xa6");
    struct stat after;
    ASSERT_EQ(stat(file("doc").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(after.st_mode & 07777, 0640u);

    // Converted onto itself, the text read is the old one.
    r = run({"-f", "eucjp", "-t", "utf16be", "--no-bom", "-o", "other", "other"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(get("doc"), "\x30\x46");

    put("bad", "a\xe2\x80\x94");
    r = run({"--strict", "-f", "utf8", "-t", "sjis", "-o", "doc", "bad"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(get("doc"), "\x30\x46");
    EXPECT_EQ(workFiles(), (std::vector<std::string>{"bad", "doc", "in", "other"}));
}

// A name that holds control characters or bytes that are not UTF-8 is quoted shell-style in every
// message, so that it cannot drive the terminal; a plain name is shown as before.
TEST_F(PennaroConv, QuotesNamesThatCouldDriveTheTerminal) {
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"missing\x1b]0;x\x07", "'missing'$'\\033'']0;x'$'\\a'"},
        {"red\x1b[31m", "'red'$'\\033''[31m'"},
        {"new\nline", "'new'$'\\n''line'"},
        {"tab\tand\x7f", "'tab'$'\\t''and'$'\\177'"},
        {"c1\xc2\x9b" "2J", "'c1'$'\\302\\233''2J'"},
        {"it's\x01", "'it'\\''s'$'\\001'"},
        {"bad\xff\xfe", "'bad'$'\\377\\376'"},
        {"\x1b", "$'\\033'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        RunResult missing = run({"-o", "out", c.name});
        EXPECT_EQ(missing.status, 1);
        EXPECT_EQ(missing.err, "pennaro-conv: cannot read " + c.shown + ": No such file or directory\n");
        put(c.name, "a\xe2\x80\x94");
        RunResult warned = run({"-f", "utf8", "-t", "sjis", c.name});
        EXPECT_EQ(warned.err, "pennaro-conv: warning: " + c.shown + ": 1 character written as a near form (the first at 1:2)\n");
        RunResult guessed = run({"--guess", c.name, c.name});
        EXPECT_EQ(guessed.out, c.shown + ": utf8 none\n" + c.shown + ": utf8 none\n");
        RunResult usage = run({"-f", c.name, "in"});
        EXPECT_EQ(usage.err.rfind("pennaro-conv: unknown encoding " + c.shown, 0), 0u) << usage.err;
        fs::remove(file(c.name));
    }
    // Plain names, Japanese ones among them, as they are.
    put("日本語 'x'.txt", "a\xe2\x80\x94");
    EXPECT_EQ(run({"-f", "utf8", "-t", "sjis", "日本語 'x'.txt"}).err,
              "pennaro-conv: warning: 日本語 'x'.txt: 1 character written as a near form (the first at 1:2)\n");
    EXPECT_EQ(run({"missing.txt"}).err, "pennaro-conv: cannot read 'missing.txt': No such file or directory\n");
}

}  // namespace
