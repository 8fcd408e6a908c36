// The outcome of loading one JSON file of the data directory.
#pragma once

namespace quillmar::persist {

enum class LoadStatus {
  Absent,     // no file; defaults used
  Loaded,     // read as it was
  Migrated,   // an older form was converted and written back
  Recovered,  // unusable: set aside as ".corrupt", defaults used
};

}  // namespace quillmar::persist
