#pragma once

#include <array>
#include <string_view>

#include "quon/argument.h"
#include "quon/logger.h"
#include "quon/object_base.h"
#include "quon/threadsafe.h"
#include "quon/trim.h"

namespace lumo::quon {

/// The base of a class `T` that is to become a Velm object class. `T` is constructed from the box's
/// arguments (`const atoms&`), or from nothing.
template <class T, threadsafe thread_rule = threadsafe::main_thread>
class object : public object_base {
public:
    // `T` changes any of these by declaring a public member of the same name. The flags need not be static.

    /// 1: the reference page is never written.
    static constexpr int reference_page_off = 0;
    /// 1: the class is registered in "nobox", where a user cannot make a box of it.
    static constexpr int register_nobox = 0;
    /// 1: no class is registered when the host runs as a library.
    static constexpr int library_host_check = 0;
    static constexpr std::string_view class_description = "Unknown";
    static constexpr std::string_view class_author = "Anonymous";
    static constexpr std::array<std::string_view, 0> class_tags{};
    static constexpr std::array<std::string_view, 0> class_related{};

    bool is_skein_class() const override { return false; }
    bool is_ui_class() const override { return false; }
    bool has_mousedragdelta() const override { return false; }
    bool is_focusable() const override { return false; }
    bool is_assumed_threadsafe() const override { return thread_rule == threadsafe::any_thread; }

    std::vector<std::string> tags() const override {
        std::vector<std::string> trimmed;
        trimmed.reserve(T::class_tags.size());
        for (const std::string_view tag : T::class_tags) trimmed.push_back(trim(tag));
        return trimmed;
    }

    class_info info() const override {
        const T& self = static_cast<const T&>(*this);
        return {.reference_page_off = self.reference_page_off == 1,
                .register_nobox = self.register_nobox == 1,
                .library_host_check = self.library_host_check == 1,
                .description = std::string(T::class_description),
                .author = std::string(T::class_author),
                .tags = std::vector<std::string>(T::class_tags.begin(), T::class_tags.end()),
                .related = std::vector<std::string>(T::class_related.begin(), T::class_related.end())};
    }

    logger post_log{*this, logger::level::post};
    logger warning_log{*this, logger::level::warning};
    logger error_log{*this, logger::level::error};
};

}  // namespace lumo::quon
