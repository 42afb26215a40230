#include "storage/CommandLine.h"

#include <sys/stat.h>

#include "storage/ArgList.h"
#include "storage/PathName.h"

bool fileExists(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::vector<std::string> argumentFiles(int argc, const char* const* argv) {
    std::vector<std::string> files;
    for (int i = 0; argv && i < argc; ++i) {
        // The toolkit may have taken its own options out, ending the shorter list with a null.
        if (!argv[i]) break;
        // Options start with '-'. A '/' starts an absolute path here, so such an argument is a file.
        if (argv[i][0] == '\0' || argv[i][0] == '-') continue;
        files.emplace_back(argv[i]);
    }
    return files;
}

std::vector<std::u16string> commandLineFiles(std::u16string_view line) {
    std::vector<std::u16string> files;
    if (line.empty()) return files;
    std::string native;
    if (nativeFromPath(line.data(), line.size(), native) && fileExists(native)) {
        files.emplace_back(line);
        return files;
    }
    for (std::u16string& arg : splitCommandLine(line))
        if (!arg.empty() && arg[0] != u'-') files.push_back(std::move(arg));
    return files;
}

std::vector<std::string> absoluteFiles(const std::vector<std::string>& files) {
    std::vector<std::string> out;
    out.reserve(files.size());
    for (const std::string& f : files) out.push_back(absolutePath(f));
    return out;
}
