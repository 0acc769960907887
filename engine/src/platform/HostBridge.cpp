/*
 * Keeps a table of callable bodies keyed by class name, method name and signature, and finds them
 * through one shared bridge pointer. setBridge must run before getStaticMethodInfo can succeed.
 * The pointer is borrowed, so clear or replace it before the bridge is destroyed.
 */
#include "engine/platform/HostBridge.h"

namespace engine {

void HostBridge::registerStaticMethod(const std::string& className, const std::string& method,
                                      const std::string& signature, StaticMethod body)
{
    // Registering the same triple again replaces the earlier body.
    methods_[{className, method, signature}] = std::move(body);
}

bool HostBridge::findStaticMethod(const std::string& className, const std::string& method,
                                  const std::string& signature, StaticMethod& out) const
{
    auto it = methods_.find({className, method, signature});
    if (it == methods_.end()) return false;
    out = it->second;
    return true;
}

namespace HostBridgeHelper {

namespace {
HostBridge* g_bridge = nullptr;
}

void setBridge(HostBridge* bridge) { g_bridge = bridge; }

HostBridge* getBridge() { return g_bridge; }

bool getStaticMethodInfo(StaticMethodInfo& info, const char* className, const char* method, const char* signature)
{
    // The null checks come first because building a std::string from a null pointer is undefined.
    if (!g_bridge || !className || !method || !signature) return false;
    return g_bridge->findStaticMethod(className, method, signature, info.method);
}

} // namespace HostBridgeHelper
} // namespace engine
