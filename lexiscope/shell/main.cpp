// lexiscope: the dictionary browser program.
#include "lexiscope/engine/resource_facility.h"
#include "lexiscope/shell/lexiscope_app.h"
#include "platform/resources.h"

int main(int argc, char** argv) {
  // The program's own strings and menus, behind the engine's.
  Lexiscope::ResourceFacility::Instance().AddModuleTable(Ondrix::ModuleResources());
  Lexiscope::CLexiscopeApp app;
  // The embedded browser and the named pipe join start-up through app.Hooks().
  return app.Run(argc, argv);
}
