// Stand-in host: the plug-in services of libmex, the error call and the
// call of the host's functions. Both lean on libmx's call state: the error
// unwinds to its call boundary, and the builtins create their answers there.
#include <cstring>
#include <string>

#include "host_state.h"

extern "C" {

void mexErrMsgTxt(const char* message) { kelohost::raiseHostError(message); }

int mexCallMATLAB(int nlhs, mxArray* plhs[], int nrhs, mxArray* prhs[],
                  const char* name) {
  const bool isBuiltin = std::strcmp(name, "builtin") == 0;
  std::string operatorName;
  if (isBuiltin && nrhs >= 1 && prhs[0] != nullptr && mxIsChar(prhs[0]))
    operatorName.assign(mxGetChars(prhs[0]), mxGetNumberOfElements(prhs[0]));
  const size_t eventIndex = kelohost::hostLog().size();
  kelohost::logEvent({kelohost::EventKind::CallBuiltin, nullptr, name,
                      operatorName, nrhs >= 2 ? prhs[1] : nullptr,
                      nrhs >= 3 ? prhs[2] : nullptr, nullptr});
  if (!isBuiltin)
    kelohost::raiseHostError(std::string("Undefined function '") + name + "'.");
  if (nlhs >= 1 && nrhs >= 1 && !operatorName.empty())
    kelohost::noteBuiltinCall(operatorName, nlhs, nrhs - 1, prhs + 1);
  const bool isFunction = kelohost::isHostFunction(operatorName);
  if (nlhs < 1 || (nrhs != 3 && !isFunction) || operatorName.empty())
    kelohost::raiseHostError("builtin: expected an operator name and two operands.");
  if (kelohost::builtinFailsSilently()) {
    plhs[0] = nullptr;
    return 1;
  }
  if (isFunction) {
    kelohost::builtinFunction(operatorName, nlhs, plhs, nrhs - 1, prhs + 1);
    kelohost::noteBuiltinAnswer(eventIndex, plhs[0]);
    return 0;
  }
  plhs[0] = kelohost::builtinOperator(operatorName, prhs[1], prhs[2]);
  kelohost::noteBuiltinAnswer(eventIndex, plhs[0]);
  return 0;
}

}  // extern "C"
