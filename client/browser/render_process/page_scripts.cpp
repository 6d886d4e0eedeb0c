/*
 * Supplies the bridge's script, whose call wrapper turns a second argument that is not a function
 * into JSON text; the string is built once and returned by reference.
 */
#include "client/browser/render_process/page_scripts.h"

namespace comp {

const std::string& BridgeExtensionScript() {
  static const std::string script = R"JS(var ClientWebInstance;
(() => {
  native function call();
  native function register();
  ClientWebInstance = {
    call: (name, arg1, arg2) => {
      if (typeof arg1 === 'function') {
        return call(name, arg1);
      }
      var jsonString = JSON.stringify(arg1);
      return call(name, jsonString, arg2);
    },
    register: (name, callback) => register(name, callback)
  };
})();
)JS";
  return script;
}

}  // namespace comp
