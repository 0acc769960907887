// Keeps the game library non-empty while its screens are being built.
namespace game {
const char* versionString() { return "0.1"; }
}
