/*
 * Finds the plug-in by its class name, derives the docs folder from its path, and compares file
 * dates to decide whether the page is generated. A plug-in or folder that is not found ends the
 * work quietly.
 */
#include "quon/doc_update.h"

#include <iostream>
#include <stdexcept>

#include "quon/doc_generate.h"
#include "quon/path.h"

namespace lumo::quon {
namespace {

std::string parent_of(const std::string& full_path) {
    const auto slash = full_path.rfind('/');
    if (slash == std::string::npos) throw std::runtime_error("the plug-in does not lie in a package");
    return full_path.substr(0, slash);
}

}  // namespace

void doc_update(const object_base& instance, const std::string& class_name,
                const std::string& code_name) try {
    const path plug_in(class_name, path::filetype::external);
    if (!plug_in.found()) return;
    const velm::file_date plug_in_date = plug_in.date_modified();

    // Two steps up from the plug-in: "/pack/ext/foo.x" leads to "/pack/docs".
    const path docs(parent_of(parent_of(plug_in.absolute())) + "/docs", path::filetype::folder, true);
    if (!docs.found()) return;

    const std::string page_path = docs.absolute() + '/' + class_name + ".velmref.xml";
    const path page(page_path);
    const velm::file_date page_date = page.date_modified();
    // A missing page is tested first, so its date does not matter; equal dates leave the page as
    // it is.
    if (!page.found() || page_date < plug_in_date) doc_generate(instance, page_path, class_name, code_name);
} catch (const std::exception& failure) {
    std::cerr << "DOC UPDATE ERROR: " << failure.what() << std::endl;
}

}  // namespace lumo::quon
