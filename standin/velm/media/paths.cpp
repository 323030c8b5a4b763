#include "media/paths.h"

#include <sys/stat.h>

#include <algorithm>
#include <limits>

#include "kernel/lasting.h"

namespace standin {
namespace {

namespace fs = std::filesystem;

struct Folders {
    std::vector<fs::path> byId;  ///< Id 1 comes first.
};

std::optional<fs::path> pathOf(velm::path_id id, const char* name) {
    const auto folder = folderOf(id);
    return folder && *name != '\0' ? *folder / name : folder;
}

velm::status identifyFolder(const std::optional<fs::path>& path, velm::path_id* id) {
    std::error_code error;
    const velm::path_id found = path && fs::is_directory(*path, error) ? idOf(*path) : 0;
    if (found == 0) return velm::status_failed;
    *id = found;
    return velm::status_ok;
}

}  // namespace

velm::path_id idOf(const fs::path& folder) {
    std::error_code error;
    const fs::path plain = fs::canonical(folder, error);
    if (error) return 0;
    auto& folders = lasting<Folders>().byId;
    const long index = std::find(folders.begin(), folders.end(), plain) - folders.begin();
    if (index >= std::numeric_limits<velm::path_id>::max()) return 0;
    if (index == std::ssize(folders)) folders.push_back(plain);
    return static_cast<velm::path_id>(index + 1);
}

std::optional<fs::path> folderOf(velm::path_id id) {
    const auto& folders = lasting<Folders>().byId;
    if (id < 1 || id > std::ssize(folders)) return std::nullopt;
    return folders[id - 1];
}

velm::status writePathText(char* target, const std::string& text) {
    if (std::ssize(text) >= velm::max_path_size) return velm::status_failed;
    velm::strncpy_zero(target, text.c_str(), velm::max_path_size);
    return velm::status_ok;
}

}  // namespace standin

namespace lumo::velm {

using namespace standin;

status path_getpath(path_id path, const char* name, path_id* folder) {
    return identifyFolder(pathOf(path, name), folder);
}

status path_frompathname(const char* full_path, path_id* path, char* name) {
    const fs::path whole = full_path;
    if (identifyFolder(whole, path) == status_ok) return writePathText(name, "");
    std::error_code error;
    if (!fs::exists(whole, error) || identifyFolder(whole.parent_path(), path) != status_ok) {
        return status_failed;
    }
    return writePathText(name, whole.filename());
}

status path_toabsolutesystempath(path_id path, const char* name, char* result) {
    const auto whole = pathOf(path, name);
    return whole ? writePathText(result, *whole) : status_failed;
}

status path_nameconform(const char* source, char* result, long /*style*/, long /*type*/) {
    return writePathText(result, fs::path(source).lexically_normal());
}

status path_createfolder(path_id path, const char* name, path_id* folder) {
    const auto whole = pathOf(path, name);
    std::error_code error;
    if (whole) fs::create_directory(*whole, error);
    return identifyFolder(whole, folder);
}

status path_getmoddate(path_id path, file_date* date) {
    return path_getfilemoddate("", path, date);
}

status path_getfilemoddate(const char* name, path_id path, file_date* date) {
    const auto whole = pathOf(path, name);
    struct stat facts {};
    if (!whole || stat(whole->c_str(), &facts) != 0) return status_failed;
    *date = static_cast<file_date>(facts.st_mtim.tv_sec) * 1'000'000'000 + facts.st_mtim.tv_nsec;
    return status_ok;
}

}  // namespace lumo::velm
