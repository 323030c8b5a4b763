/*
 * Finds a file or folder through the host, or creates a folder, and answers questions about the
 * result. The constructor tries `locate` first and turns to `create_folder` only if that fails.
 * Both leave their result in `pathId`, where 0 means not found. For a folder `pathId` is the
 * folder itself, and `date_modified` and `absolute` depend on that.
 */
#include "quon/path.h"

#include <array>
#include <vector>

#include "quon/error.h"

namespace lumo::quon {
namespace {

using velm::four_characters;
using path_text = std::array<char, velm::max_path_size>;

constexpr velm::file_type folder_type = four_characters("fold");

// Copies at most one character less than the array holds. The array starts zeroed, so the text
// stays terminated even when a long name is cut.
path_text to_path_text(const std::string& text) {
    path_text copy{};
    text.copy(copy.data(), copy.size() - 1);
    return copy;
}

// The list is sized for the most types the host can write, then cut to the number it reports.
std::vector<velm::file_type> host_type_list(long kind) {
    std::vector<velm::file_type> types(velm::max_typelist_size);
    short count = 0;
    velm::typelist_make(types.data(), kind, &count);
    types.resize(count);
    return types;
}

/// An empty list accepts every type.
std::vector<velm::file_type> accepted_types(path::filetype kind) {
    switch (kind) {
        case path::filetype::any: break;
        case path::filetype::folder: return {folder_type};
        case path::filetype::external: return host_type_list(velm::typelist_externals);
        case path::filetype::patcher: return host_type_list(velm::typelist_patchers);
        case path::filetype::audio:
            return {four_characters("WAVE"), four_characters("AIFF"), four_characters("FLAC"),
                    four_characters("Mp3 "), four_characters("M4a "), four_characters("CAF ")};
    }
    return {};
}

}  // namespace

path::path(const std::string& name, filetype kind, bool create)
    : fileName(name), isFolder(kind == filetype::folder) {
    if (locate(kind)) return;
    if (!create) {
        error("file not found");
    } else if (kind == filetype::folder) {
        create_folder();
    } else {
        error("can only create folders, not files");
    }
}

bool path::locate(filetype kind) {
    path_text name = to_path_text(fileName);
    const auto types = accepted_types(kind);
    if (velm::locatefile_extended(name.data(), &pathId, &fileType, types.data(),
                                  static_cast<short>(types.size())) != velm::status_ok) {
        return false;
    }
    fileName = name.data();
    isFolder = isFolder || fileType == folder_type;
    // Moves `pathId` from the containing folder to the folder that was found, as the other methods
    // expect.
    if (isFolder) velm::path_getpath(pathId, fileName.c_str(), &pathId);
    return true;
}

void path::create_folder() {
    path_text conformed{};
    velm::path_nameconform(to_path_text(fileName).data(), conformed.data(), 0, 1);
    fileName.clear();

    const std::string full_path = conformed.data();
    const auto slash = full_path.rfind('/');
    if (slash == std::string::npos) return error("no folder name provided");

    // "/a/new" gives the parent "/a" and the folder name "new". For "/new" the slash is at 0 and
    // the substring would be empty, so the root is named explicitly.
    const std::string parent_path = slash == 0 ? "/" : full_path.substr(0, slash);
    velm::path_id parent = 0;
    path_text file_in_parent{};  // Not empty when the parent is a file, which can hold no folder.
    if (velm::path_frompathname(parent_path.c_str(), &parent, file_in_parent.data()) != velm::status_ok ||
        file_in_parent[0] != '\0' ||
        velm::path_createfolder(parent, full_path.c_str() + slash + 1, &pathId) != velm::status_ok) {
        // Whatever the failed call left here, `found()` must give false.
        pathId = 0;
        error("error trying to create folder");
    }
}

velm::file_date path::date_modified() const {
    velm::file_date date = 0;
    const velm::status result = isFolder ? velm::path_getmoddate(pathId, &date)
                                         : velm::path_getfilemoddate(fileName.c_str(), pathId, &date);
    // A date of 0 counts as a failure even when the host reports success.
    if (result == velm::status_ok && date != 0) return date;
    error("failed to get date modified");
    return 0;
}

std::string path::absolute() const {
    path_text result{};
    // A located folder still has its name in `fileName`, which must not be appended to its own
    // path. When nothing was found the zeroed buffer gives an empty string.
    if (found()) velm::path_toabsolutesystempath(pathId, isFolder ? "" : fileName.c_str(), result.data());
    return result.data();
}

}  // namespace lumo::quon
