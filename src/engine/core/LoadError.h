#pragma once
// Problems found in data files: a value with a code, so code and tests tell
// kinds apart without reading the text, and the text a scene author reads.
#include <string>

namespace cb {

enum class LoadCode {
    NoFile,               // the file named is not there or cannot be read
    BadJson,              // not JSON, or a key written twice
    TooDeep,              // nesting beyond the limits
    TooLarge,             // more objects, pixels or sound than a budget allows
    BadStructure,         // the file's or an entry's shape is wrong
    UnknownKey,           // a key the format does not have
    UnknownType,          // a component type nothing registered
    UnknownField,         // a field the component type does not have
    UnknownMethod,        // an event calls something that cannot be called that way
    BadValue,             // a value of the wrong kind or out of range
    MissingBinding,       // a field the component cannot work without is not set
    UnresolvedReference,  // a path that names no object or component
    MissingAsset,         // a picture, clip, font or prefab that is not there
    BrokenAsset,          // an asset file that is there but does not decode
    UnknownScene,         // a scene name that names no scene file
    Recursion,            // a prefab that places itself
    BadAutoplay,          // an autoplay table the player could not follow
    TooManyProblems,      // reading stopped early
};

/// "missing binding" and so on, for reports.
const char* loadCodeName(LoadCode c);

/// A problem found while loading a scene, prefab or asset file.
struct LoadError {
    std::string file;    // "assets/scenes/BatterMake.json"
    std::string object;  // "MakeProcess/Egg" (empty for file-level errors)
    std::string field;   // "EggCol" or "components[1].type" (may be empty)
    std::string message;
    LoadCode code = LoadCode::BadValue;
    std::string text() const;  // "FILE: OBJECT: FIELD: MESSAGE"
};

}  // namespace cb
