// The web dictionary reader run from a folder that holds "QDR.xml": its description is the
// file's text, byte-order mark included.
#include <gtest/gtest.h>

#include <string>

#include "wordhold/tests/reader_fixture.h"

namespace {

using namespace ReaderTesting;
using Ondrix::BStr;

using WebDescription = RegisteredWordhold;

TEST_F(WebDescription, IsTheTextOfTheFileBesideTheProgram) {
  const auto reader = Create(CLSID_OXDictionaryDataHandlerWeb);
  BStr description;
  ASSERT_EQ(reader->GetDescription(description.Put()), S_OK);
  EXPECT_EQ(description.View(),
            u"\uFEFF<resource id=\"WEB1\" type=\"web\" lang_from=\"1062\" lang_to=\"1033\" "
            u"name=\"Terminu t\u012Bmeklis\"><title>Web terms</title></resource>\n");
}

}  // namespace
