// A label's block is never freed or moved while the runner runs, since the core
// and the modules may hold on to its address.
#include "script_names.h"
#include "script_error.h"
#include "script_values.h"
#include "value_text.h"

namespace {

constexpr std::size_t kLabelBlock = 256;   // real memory behind a label; the core only passes its address on

}  // namespace

void ScriptNames::CheckNewObject(const std::string& name) const {
    if (name == "null" || name == "badaddr")
        throw ScriptError(name + " cannot name an object: it stands for a special address");
    if (!name.empty() && name[0] == '@')
        throw ScriptError(OutputWord(name) + " cannot name an object: @ begins the names the output gives");
    // Only objects not deleted block a name, so a script can delete an object and make another
    // under the same name.
    for (const NamedObject& o : objects_)
        if (o.name == name && !o.deleted) throw ScriptError("an object named " + OutputWord(name) + " exists already");
}

// Appending keeps the order of making, which ObjectNamed relies on. It may also move the records,
// so a reference from ObjectNamed must not be kept across this call.
void ScriptNames::AddObject(const std::string& name, OBJHANDLE handle) { objects_.push_back({name, handle, false}); }

ScriptNames::NamedObject& ScriptNames::ObjectNamed(const std::string& name) {
    // The search runs backwards so that a reused name finds its newest object, not the deleted one
    // before it.
    for (auto o = objects_.rbegin(); o != objects_.rend(); ++o)
        if (o->name == name) return *o;
    throw ScriptError("no object named " + OutputWord(name));
}

OBJHANDLE ScriptNames::HandleArg(const std::string& word) {
    return word == "null" ? nullptr : ObjectNamed(word).handle;
}

std::string ScriptNames::HandleName(OBJHANDLE handle) const {
    if (handle == nullptr) return "null";
    // A handle a new vessel took over (replace) is the new vessel's.
    const NamedObject* named = nullptr;
    // The first match that is not deleted wins; while the match held is a deleted one, a later
    // match replaces it. With a deleted A and a live B on one handle, the result is B.
    for (const NamedObject& o : objects_)
        if (o.handle == handle && (named == nullptr || named->deleted)) named = &o;
    return named != nullptr ? named->name : StableName(handle);
}

void ScriptNames::CheckLabel(const std::string& label) {
    if (!label.empty() && label[0] == '@')
        throw ScriptError(OutputWord(label) + " cannot be a label: @ begins the names the output gives");
}

void* ScriptNames::LabelAddress(const std::string& label) {
    if (label == "null") return nullptr;
    CheckLabel(label);
    auto& block = labels_[label];
    // The trailing () fills the block with zeros. The map owns the block through a pointer, so
    // adding labels never moves it.
    if (block == nullptr) block.reset(new unsigned char[kLabelBlock]());
    return block.get();
}

std::string ScriptNames::LabelName(const void* address) const {
    if (address == nullptr) return "null";
    // Only the start of a block matches; an address further inside it gets an @N.
    for (const auto& [label, block] : labels_)
        if (block.get() == address) return label;
    return StableName(address);
}

std::string ScriptNames::StableName(const void* address) const {
    // emplace leaves an address already present with its old number. The size is read before the
    // insertion, so the first address gets 1 and the next 2; handles and label addresses share
    // this numbering.
    auto it = unnamed_.emplace(address, static_cast<int>(unnamed_.size()) + 1).first;
    return "@" + std::to_string(it->second);
}

bool ScriptNames::Names(const void* address) const {
    if (address == nullptr) return false;
    for (const NamedObject& o : objects_)
        if (o.handle == address) return true;
    for (const auto& [label, block] : labels_)
        if (block.get() == address) return true;
    // Looking up with count instead of calling StableName keeps the question from using up a
    // number.
    return unnamed_.count(address) > 0;
}
