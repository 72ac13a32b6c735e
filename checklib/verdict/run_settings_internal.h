// How this run was called, as start-up and the protocol read the command
// line: what the reports of the verdict and the streams a checker opens
// later follow. Nothing a checker includes can reach it.
#ifndef CHECKLIB_VERDICT_RUN_SETTINGS_INTERNAL_H_
#define CHECKLIB_VERDICT_RUN_SETTINGS_INTERNAL_H_

#include <string_view>

#include "checklib/reading/byte_source.h"  // DataEnd
#include "textutil/textutil.h"             // TextEncoding

namespace checklib {

struct RunSettings {
  // Whether the command line names a result file; an empty name is a name
  // too, one that cannot be created.
  bool resultFileNamed = false;
  // Used whole to create the file, so it is a view: the text it names (the
  // process arguments) must outlive the run.
  std::string_view resultFileName;
  bool xmlResult = false;
  TextEncoding textEncoding = TextEncoding::Cp866;
  // Where the data of the files a checker opens itself ends: the rule the
  // protocol gave the three streams.
  reading::DataEnd dataEnd = reading::DataEnd::AtMarker;
};
extern RunSettings runSettings;

}  // namespace checklib

#endif  // CHECKLIB_VERDICT_RUN_SETTINGS_INTERNAL_H_
