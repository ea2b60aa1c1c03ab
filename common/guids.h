// Identifiers of the system's COM interfaces, classes, type libraries and modules, in one place.
#pragma once

#include "platform/com.h"

// Interfaces.
extern const IID IID_IDictionaryReader2;
extern const IID IID_IDictionaryEditor;
extern const IID IID_IDictionaryManager2;
extern const IID IID_IProfileManager2;
extern const IID IID_IOXDictionaryDicManager;
extern const IID IID_IOXDictionaryProfileManager;
extern const IID IID_IMorphology;

// Classes.
extern const CLSID CLSID_OXDictionaryDicManager;
extern const CLSID CLSID_OXDictionaryProfileManager;
extern const CLSID CLSID_OXDictionaryDataHandlerMain;
extern const CLSID CLSID_OXDictionaryDataHandlerUserCSV;
extern const CLSID CLSID_OXDictionaryDataHandlerWeb;
extern const CLSID CLSID_OXDictionaryEditor;
extern const CLSID CLSID_Morphology;

// Type libraries.
extern const GUID LIBID_VocatreeLib;
extern const GUID LIBID_WordholdLib;
extern const GUID LIBID_FlexanaLib;

// Module identities (AppIDs).
extern const GUID APPID_Vocatree;
extern const GUID APPID_Wordhold;
extern const GUID APPID_Flexana;
