/*
 * Builds an output as a draft beside its target and renames it into place. The constructor opens
 * either a draft or, for a character device, the device itself; write() fills that descriptor, and
 * commit() has to follow the last write, because the destructor deletes a draft that was never
 * committed.
 */
#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace render {
namespace {

namespace fs = std::filesystem;

// The mask can only be read by replacing it, hence the second call that puts it back. A mask of
// 022 gives 0644.
fs::perms permissionsOfNewFiles() {
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<fs::perms>(0666 & ~mask);
}

}  // namespace

OutputFile::OutputFile(std::string name) : name_(std::move(name)) {
    std::error_code ignored;
    const fs::file_status status = fs::status(name_, ignored);
    if (fs::is_character_file(status)) {
        descriptor_ = open(name_.c_str(), O_WRONLY | O_NOCTTY);
        check(descriptor_ >= 0);
    } else if (fs::is_regular_file(status)) {
        // Renaming over a file asks for no right to write to it, so a read-only one would be
        // replaced without this test.
        check(access(name_.c_str(), W_OK) == 0);
        openDraft(status.permissions());
    } else if (fs::exists(fs::symlink_status(name_, ignored))) {
        // A link that leads nowhere ends here too, since symlink_status does not follow it.
        fail("it is not a regular file");
    } else {
        openDraft(permissionsOfNewFiles());
    }
}

OutputFile::~OutputFile() {
    if (descriptor_ >= 0) close(descriptor_);
    if (!draft_.empty()) unlink(draft_.c_str());
}

void OutputFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
        check(written > 0);
        bytes.remove_prefix(written);
    }
}

void OutputFile::commit() {
    // The descriptor is given up first, so that the destructor does not close it again if this
    // throws.
    check(close(std::exchange(descriptor_, -1)) == 0);
    if (draft_.empty()) return;
    check(std::rename(draft_.c_str(), target_.c_str()) == 0);
    draft_.clear();
}

void OutputFile::fail(const std::string& reason) const {
    throw std::runtime_error(name_ + ": can't be written: " + reason);
}

void OutputFile::openDraft(fs::perms permissions) {
    std::error_code error;
    target_ = fs::weakly_canonical(fs::absolute(name_), error);
    if (error) fail(error.message());
    // The draft shares the target's folder because a rename can't cross file systems.
    draft_ = target_.parent_path() / ".velm-render-XXXXXX";
    // mkstemp puts the real name in place of the X's and lets only the owner in, hence the fchmod
    // below.
    descriptor_ = mkstemp(draft_.data());
    // The draft is the first file that is made; the reason is the folder's, not the name's.
    if (descriptor_ < 0) {
        fail("no file can be made in " + target_.parent_path().string() + ": " + std::strerror(errno));
    }
    fchmod(descriptor_, static_cast<mode_t>(permissions));
}

void OutputFile::check(bool succeeded) const {
    // This reads errno, so no other call may come between the failing one and the check.
    if (!succeeded) fail(std::strerror(errno));
}

}  // namespace render
