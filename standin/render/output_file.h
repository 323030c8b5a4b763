#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace render {

/// A file that takes its name only once it is complete, so that a failure leaves an existing one as it was.
/// A link is followed, a device such as /dev/null is written to in place, and any other target that is not a
/// regular file is refused. An error's text begins with the name.
class OutputFile {
public:
    explicit OutputFile(std::string name);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    int descriptor() const { return descriptor_; }
    void write(std::string_view bytes);

    /// Puts the file in its place.
    void commit();

    /// Whether one of the two would replace the other.
    bool collidesWith(const OutputFile& other) const { return !draft_.empty() && target_ == other.target_; }

    [[noreturn]] void fail(const std::string& reason) const;

private:
    void openDraft(std::filesystem::perms permissions);
    void check(bool succeeded) const;

    std::string name_;
    std::filesystem::path target_;
    std::string draft_;
    int descriptor_ = -1;
};

}  // namespace render
