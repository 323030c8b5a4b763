#include "media/search_path.h"

#include <strings.h>

#include <algorithm>

#include "kernel/lasting.h"
#include "media/paths.h"

namespace standin {
namespace {

namespace fs = std::filesystem;
using velm::four_characters;

constexpr velm::file_type kFolder = four_characters("fold");
constexpr velm::file_type kExternal = four_characters("plug");
constexpr velm::file_type kPatcher = four_characters("ptch");
constexpr velm::file_type kOtherFile = four_characters("DATA");

constexpr struct {
    const char* ending;
    velm::file_type type;
} kTypesByEnding[] = {
    {".so", kExternal},
    {".velm", kPatcher},
    {".wav", four_characters("WAVE")},
    {".aif", four_characters("AIFF")},
    {".aiff", four_characters("AIFF")},
    {".aifc", four_characters("AIFC")},
    {".flac", four_characters("FLAC")},
    {".mp3", four_characters("Mp3 ")},
    {".m4a", four_characters("M4a ")},
    {".caf", four_characters("CAF ")},
    {".au", four_characters("NxTS")},
    {".w64", four_characters("wv64")},
};

struct SearchPath {
    std::vector<fs::path> roots;
};

velm::file_type typeOf(const fs::path& path) {
    if (std::error_code error; fs::is_directory(path, error)) return kFolder;
    for (const auto& row : kTypesByEnding) {
        if (strcasecmp(path.extension().c_str(), row.ending) == 0) return row.type;
    }
    return kOtherFile;
}

/// Each root, followed by the folders below it in the order of their names.
std::vector<fs::path> searchedFolders() {
    std::vector<fs::path> folders;
    for (const fs::path& root : lasting<SearchPath>().roots) {
        const long first = std::ssize(folders);
        folders.push_back(root);
        std::error_code error;
        fs::recursive_directory_iterator entry(root, fs::directory_options::skip_permission_denied, error);
        for (; entry != end(entry); entry.increment(error)) {
            if (entry->is_directory(error)) folders.push_back(*entry);
        }
        std::sort(folders.begin() + first, folders.end());
    }
    return folders;
}

}  // namespace

void addToSearchPath(const fs::path& folder) {
    lasting<SearchPath>().roots.push_back(fs::absolute(folder));
}

void clearSearchPath() {
    lasting<SearchPath>().roots.clear();
}

std::optional<fs::path> findInSearchPath(const fs::path& name, std::span<const velm::file_type> types) {
    if (name.empty()) return std::nullopt;
    const auto isWanted = [types](const fs::path& path) {
        std::error_code error;
        return fs::exists(path, error) &&
               (types.empty() || std::find(types.begin(), types.end(), typeOf(path)) != types.end());
    };
    for (const fs::path& folder : name.is_absolute() ? std::vector<fs::path>{"/"} : searchedFolders()) {
        fs::path path = (folder / name).lexically_normal();
        if (!path.has_filename()) path = path.parent_path();
        if (isWanted(path) || isWanted(path += ".so")) return path;
    }
    return std::nullopt;
}

}  // namespace standin

namespace lumo::velm {

using namespace standin;

void typelist_make(file_type* types, long kind, short* count) {
    *count = 0;
    if (kind == typelist_patchers) types[(*count)++] = kPatcher;
    if (kind == typelist_externals) types[(*count)++] = kExternal;
}

status locatefile_extended(char* name, path_id* path, file_type* type, const file_type* types, short count) {
    const auto found = findInSearchPath(name, {types, static_cast<size_t>(std::max<short>(count, 0))});
    const path_id folder = found ? idOf(found->parent_path()) : 0;
    if (folder == 0) return status_failed;
    *path = folder;
    *type = typeOf(*found);
    return writePathText(name, found->filename());
}

}  // namespace lumo::velm
