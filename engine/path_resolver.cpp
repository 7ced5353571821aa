/*
 * Rebuilds the path one component at a time, keeping a component as written when stat finds it and
 * otherwise scanning the directory reached so far for a name equal but for case. A component with
 * no match is kept as spelled, so the path of a file still to be created comes out too.
 */
#include "engine/path_resolver.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

std::string ResolvePath(const char* enginePath) {
    if (!enginePath) return {};
    std::string p(enginePath);
    for (char& c : p)
        if (c == '\\') c = '/';
    std::string out = (!p.empty() && p[0] == '/') ? "/" : "";
    size_t i = 0;
    while (i <= p.size()) {
        size_t j = p.find('/', i);
        if (j == std::string::npos) j = p.size();
        std::string part = p.substr(i, j - i);
        i = j + 1;
        // Empty parts come from doubled or trailing slashes, so "a//b/" gives "a/b".
        if (part.empty()) continue;
        std::string dir = out.empty() ? "." : out;
        std::string candidate = (out.empty() || out == "/") ? out + part : out + "/" + part;
        struct stat st;
        if (stat(candidate.c_str(), &st) != 0) {
            if (DIR* d = opendir(dir.c_str())) {
                while (dirent* e = readdir(d)) {
                    if (strcasecmp(e->d_name, part.c_str()) == 0) {
                        candidate = (out.empty() || out == "/") ? out + e->d_name : out + "/" + e->d_name;
                        break;
                    }
                }
                closedir(d);
            }
        }
        out = candidate;
    }
    return out;
}
