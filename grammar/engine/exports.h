// The C interface a host word processor drives the grammar checker through. Every export
// returns a code and never throws; ids, modes and indexes are u16; host records are
// described in host_records.h. Ordinals of the Windows build, for reference: GramVersion 2,
// GramInit 3, GramTerminate 4, GramCheck 5, GramFreeGrb 6, GramGetError 7, GramIgnoreRule 8,
// GramExplainDlg 9, GramUseOptions 10, GramOptionsDlg 11, GramWriteOptions 12,
// GramResetOptions 13, GramInitStats 14, GramAddStats 15, GramStatsDlg 16, GramOpenMdt 17,
// GramCloseMdt 18, GramOpenUdr 19, GramCloseUdr 20, GramIsRuleIgnored 21, GramSaveRule 22,
// GramStats 23, GramResetRule 24.
#pragma once

#include <cstdint>

#include "platform/export.h"

ONDRIX_EXTERN_C int32_t GramVersion(void* versionInfo);
ONDRIX_EXTERN_C int32_t GramInit(uint16_t* id, void* unread, void* initInfo);
ONDRIX_EXTERN_C int32_t GramTerminate(uint16_t id);
ONDRIX_EXTERN_C int32_t GramCheck(uint16_t id, uint16_t mode, void* unread, const void* input,
                                  void* block);
ONDRIX_EXTERN_C int32_t GramFreeGrb(void* unread, void* block);
ONDRIX_EXTERN_C int32_t GramGetError(void* unread1, void* unread2, void* block, uint16_t index,
                                     void* buffer);
ONDRIX_EXTERN_C int32_t GramIgnoreRule(uint16_t id, void* block, uint16_t index, uint8_t* ruleByte);
ONDRIX_EXTERN_C int32_t GramOpenMdt(uint16_t id, const char* path, uint16_t* language);
ONDRIX_EXTERN_C int32_t GramIsRuleIgnored(uint16_t id, void* block, uint16_t index);
ONDRIX_EXTERN_C int32_t GramSaveRule(void* unread, void* block, uint16_t index);
ONDRIX_EXTERN_C int32_t GramStats(void* unread1, void* unread2, uint16_t* count);
ONDRIX_EXTERN_C int32_t GramResetRule(uint16_t id, int8_t ruleByte);
ONDRIX_EXTERN_C int32_t GramOptionsDlg(void);
// These read nothing, change nothing and return 0.
ONDRIX_EXTERN_C int32_t GramExplainDlg(void);
ONDRIX_EXTERN_C int32_t GramUseOptions(void);
ONDRIX_EXTERN_C int32_t GramWriteOptions(void);
ONDRIX_EXTERN_C int32_t GramResetOptions(void);
ONDRIX_EXTERN_C int32_t GramInitStats(void);
ONDRIX_EXTERN_C int32_t GramAddStats(void);
ONDRIX_EXTERN_C int32_t GramStatsDlg(void);
ONDRIX_EXTERN_C int32_t GramCloseMdt(void);
ONDRIX_EXTERN_C int32_t GramOpenUdr(void);
ONDRIX_EXTERN_C int32_t GramCloseUdr(void);
