/*
 * Flattens a shader file and its includes into one GLSL text, and translates compiler messages
 * back to file names. expand() runs an Expander that recurses through the files, gets their text
 * from read() and appends to one shared Expanded. A failure ends the recursion with its message in
 * error and the text built so far left in place. The files list filled on the way supplies the
 * numbers in the #line directives, so mapLog() needs the list from the same expansion.
 */
#include "engine/gpu/shader_sources.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <unordered_set>

namespace engine {
namespace {

std::string trimLeft(const std::string& s) {
    std::size_t i = s.find_first_not_of(" \t");
    return i == std::string::npos ? std::string() : s.substr(i);
}

struct Expander {
    const ShaderSources& sources;
    ShaderSources::Expanded& out;
    std::unordered_set<std::string> included;
    // Files being expanded right now, outermost first; `included` keeps the finished ones too.
    std::vector<std::string> stack;

    bool expandFile(const std::string& path, bool isMain) {
        // Cycles are tested before `included`: a file on the stack is in both, so the other order
        // would skip a cycle without an error.
        for (const auto& s : stack)
            if (s == path) {
                out.error = "include cycle through " + path;
                return false;
            }
        if (included.count(path)) return true;  // every file is included once
        auto text = sources.read(path);
        if (!text) {
            out.error = "shader file not found: " + path +
                        (stack.empty() ? "" : " (included from " + stack.back() + ")");
            return false;
        }
        included.insert(path);
        stack.push_back(path);
        int fileIndex = static_cast<int>(out.files.size());
        out.files.push_back(path);
        // The main file's directive waits until its first line is known, since a #version there
        // must stay ahead of it.
        if (!isMain) out.text += "#line 1 " + std::to_string(fileIndex) + "\n";

        std::istringstream in(*text);
        std::string line;
        int lineNo = 0;
        bool first = true;
        while (std::getline(in, line)) {
            ++lineNo;
            std::string t = trimLeft(line);
            if (t.rfind("#version", 0) == 0) {
                if (isMain && first) {
                    out.text += line + "\n";
                    out.text +=
                        "#line " + std::to_string(lineNo + 1) + " " + std::to_string(fileIndex) + "\n";
                }
                first = false;
                continue;  // a #version in an include is dropped
            }
            if (isMain && first) {
                out.text += "#line 1 " + std::to_string(fileIndex) + "\n";
            }
            first = false;
            if (t.rfind("#include", 0) == 0) {
                std::size_t a = t.find('"');
                std::size_t b = a == std::string::npos ? a : t.find('"', a + 1);
                if (b == std::string::npos) {
                    out.error = path + ":" + std::to_string(lineNo) + ": malformed #include";
                    return false;
                }
                if (!expandFile(t.substr(a + 1, b - a - 1), false)) return false;
                out.text += "#line " + std::to_string(lineNo + 1) + " " + std::to_string(fileIndex) + "\n";
                continue;
            }
            if (t.rfind("#pragma keywords", 0) == 0) {
                std::istringstream words(t.substr(16));
                std::string w;
                while (words >> w)
                    if (std::find(out.keywords.begin(), out.keywords.end(), w) == out.keywords.end())
                        out.keywords.push_back(w);
                out.text += "\n";  // keeps line numbers
                continue;
            }
            out.text += line + "\n";
        }
        stack.pop_back();
        return true;
    }
};

}  // namespace

std::optional<std::string> ShaderSources::read(const std::string& path) const {
    auto it = memory_.find(path);
    if (it != memory_.end()) return it->second;
    // With an empty root only files given to add() can be found.
    if (root_.empty()) return std::nullopt;
    std::ifstream file(root_ / path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream ss;
    ss << file.rdbuf();
    return ss.str();
}

ShaderSources::Expanded ShaderSources::expand(const std::string& path) const {
    Expanded out;
    Expander e{*this, out, {}, {}};
    e.expandFile(path, true);
    return out;
}

// Copies the log and replaces just the matches. With files a.glsl and b.glsl, "1:12(3)" becomes
// "b.glsl:12(3)", while "7:12" stays because there is no file 7.
std::string ShaderSources::mapLog(const std::string& log, const std::vector<std::string>& files) {
    // Compilers report "F:L(C)" or "F:L:" with F the #line source-string number.
    static const std::regex location(R"((\d+):(\d+))");
    std::string out;
    auto begin = std::sregex_iterator(log.begin(), log.end(), location);
    std::size_t last = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
        const auto& m = *it;
        std::size_t fileIndex = std::stoul(m[1].str());
        out += log.substr(last, static_cast<std::size_t>(m.position()) - last);
        if (fileIndex < files.size())
            out += files[fileIndex] + ":" + m[2].str();
        else
            out += m.str();
        last = static_cast<std::size_t>(m.position() + m.length());
    }
    out += log.substr(last);
    return out;
}

}  // namespace engine
