// The network library holds no client in this build; this unit keeps it a target of its own.
namespace quillmar::net {}
