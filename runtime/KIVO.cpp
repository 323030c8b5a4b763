#include "KIVO.h"

namespace KIVO {

constinit PlatformInterfaceStdLib platformInstance;
constinit Platform Platform::instance_{&platformInstance};
constinit Logger s_logger_instance;
constinit LoggerInterface* console = &s_logger_instance;

}  // namespace KIVO
