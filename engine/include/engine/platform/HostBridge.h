#pragma once
#include <functional>
#include <map>
#include <string>
#include <tuple>

namespace engine {

// The host application's side of the native bridge: static methods the game
// may call, looked up by class, name and signature at the moment of the call.
// The desktop host fills the registry; the game holds the bridge as its
// "virtual machine" handle.
class HostBridge {
public:
    using StaticMethod = std::function<void()>;

    /// Makes a host static method callable.
    void registerStaticMethod(const std::string& className, const std::string& method, const std::string& signature,
                              StaticMethod body);
    /// Finds a method; false when the class or method is unknown.
    bool findStaticMethod(const std::string& className, const std::string& method, const std::string& signature,
                          StaticMethod& out) const;

private:
    std::map<std::tuple<std::string, std::string, std::string>, StaticMethod> methods_;
};

/// What the look-up service hands back.
struct StaticMethodInfo {
    HostBridge::StaticMethod method;
};

// The engine's static-method look-up service over the stored bridge handle.
namespace HostBridgeHelper {
/// Stores the handle (the host calls this at library load).
void setBridge(HostBridge* bridge);
HostBridge* getBridge();
/// Resolves a static method; false, silently, when there is no bridge or no such method.
bool getStaticMethodInfo(StaticMethodInfo& info, const char* className, const char* method, const char* signature);
} // namespace HostBridgeHelper

} // namespace engine
