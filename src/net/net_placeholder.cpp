// Keeps the network library a real target until its client exists.
namespace quillmar::net {}
