#include <gtest/gtest.h>

#include "common/guids.h"
#include "platform/testing/test_support.h"

namespace {

using namespace Ondrix::Testing;

class VocatreeServer : public ::testing::Test {
 protected:
  ScopedRegistry registry_;
  ComApartment apartment_;
};

TEST_F(VocatreeServer, RegistrationWritesTheScripts) {
  ASSERT_EQ(CallDllInstall("libvocatree.so", true, u"user"), S_OK);
  CLSID clsid;
  ASSERT_EQ(CLSIDFromProgID(u"Vocatree.OXDictionaryProfileManag", &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_OXDictionaryProfileManager);
  EXPECT_EQ(ClassesValue(u"Vocatree.OXDictionaryProfileManag\\CurVer"),
            u"Vocatree.OXDictionaryProfileMan.1");
  EXPECT_EQ(ClassesValue(u"CLSID\\{EAD04097-CFAD-4056-8C61-EC5F5307C91D}\\TypeLib"),
            u"{CC0A04C9-899C-4038-8701-DDAE4FF7EE86}");
  EXPECT_EQ(ClassesValue(u"AppID\\{7D67F0C4-53A6-4416-BA05-1E0AD8AC707A}"), u"Vocatree");
}

TEST_F(VocatreeServer, ClassesAnswerTheirInterfaces) {
  ASSERT_EQ(CallDllInstall("libvocatree.so", true, u"user"), S_OK);
  ExpectInterfaces(CLSID_OXDictionaryProfileManager,
                   {&IID_IDictionaryReader2, &IID_IProfileManager2, &IID_IDictionaryEditor,
                    &IID_IOXDictionaryProfileManager, &IID_IDispatch, &IID_IUnknown},
                   {&IID_IDictionaryManager2, &IID_IOXDictionaryDicManager});
  ExpectInterfaces(CLSID_OXDictionaryDicManager,
                   {&IID_IDictionaryManager2, &IID_IOXDictionaryDicManager, &IID_IDispatch},
                   {&IID_IProfileManager2, &IID_IDictionaryReader2});
}

}  // namespace
