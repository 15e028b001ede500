/* The C boundary between the panel library, the plug-in and the host program.
 *
 * Texts and the manifest cross as NUL-terminated UTF-8 in memory from malloc; whoever receives one
 * frees it with free(). A view controller is a new QWidget* behind void*; its owner deletes it on the
 * main thread (or calls deleteLater from anywhere). An error slot is a char** that, when not null, is
 * set to null on entry and receives a malloc'ed message on failure. */
#ifndef QUILLON_ABI_H
#define QUILLON_ABI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- panel library exports ---- */

/* The panel's build manifest as compact JSON with sorted keys, or null. */
char* QuillonCopyManifestV1(char** error);
/* A new hosting widget (QWidget*) for one panel instance, or null. */
void* QuillonCreateViewControllerV1(uint32_t instanceID, char** error);
/* The process-wide task contract for `contractVersion` 1, or null (no handler, or refused). */
const struct QuillonTaskHandlerContractV1* QuillonTaskHandlerV1(uint32_t contractVersion, char** error);

typedef char* (*QuillonCopyManifestV1Fn)(char** error);
typedef void* (*QuillonCreateViewControllerV1Fn)(uint32_t instanceID, char** error);
typedef const struct QuillonTaskHandlerContractV1* (*QuillonTaskHandlerV1Fn)(uint32_t contractVersion,
                                                                             char** error);

/* ---- drop-task contract ---- */

#define QUILLON_TASK_CONTRACT_VERSION 1u

enum {
    QUILLON_TASK_OUTCOME_COMPLETED = 1,
    QUILLON_TASK_OUTCOME_FAILED = 2,
    QUILLON_TASK_OUTCOME_CANCELLED = 3
};

enum {
    QUILLON_TASK_ANSWER_ANSWERED = 0, /* refused; its failure completion was made before returning */
    QUILLON_TASK_ANSWER_ACCEPTED = 1, /* exactly one completion follows later */
    QUILLON_TASK_ANSWER_DECLINED = 2  /* malformed or no handler; no completion */
};

typedef struct QuillonTaskRequestV1 {
    uint32_t version;
    uint32_t family; /* host task type code, e.g. 'AXdT' */
    uint64_t token;
    uint64_t host_task_id;
    uint32_t num_tracks;
    const char* const* track_ids;
    const uint32_t* stem_formats;
    uint8_t has_host_edit_mode;
    uint32_t host_edit_mode;
    uint8_t has_time_samples;
    int64_t time_samples;
    const char* file_directory;
    const char* drag_data;
} QuillonTaskRequestV1;

typedef struct QuillonTaskCompletionV1 {
    uint32_t version;
    uint32_t outcome;
    uint32_t num_files;
    const char* const* file_paths;
    uint8_t has_transpose_semitones;
    uint32_t num_transpose_semitones;
    const float* transpose_semitones;
    uint32_t failure_code;
    const char* failure_message;
} QuillonTaskCompletionV1;

typedef struct QuillonTaskSinkV1 {
    uint32_t version;
    void (*reportProgress)(uint64_t token, double fraction);
    void (*complete)(uint64_t token, const QuillonTaskCompletionV1* completion);
    uint8_t (*isCancelled)(uint64_t token);
} QuillonTaskSinkV1;

typedef struct QuillonTaskHandlerContractV1 {
    uint32_t version;
    void* context;
    int32_t (*invoke)(void* context, const QuillonTaskRequestV1* request, const QuillonTaskSinkV1* sink);
    void (*cancel)(void* context, uint64_t token);
} QuillonTaskHandlerContractV1;

/* ---- plug-in exports ---- */

/* The host's drag-and-drop payload text for one clip, or null. `kind` 1 plain audio, 2 with tempo;
 * `durationUnit` 1 seconds, 2 beats (kind 2 only); both texts are copied before returning. */
char* QuillonBridge_CopyDragPayloadV1(uint32_t kind, uint32_t stemFormat, uint32_t sampleRate,
                                      double duration, uint32_t durationUnit, double tempo,
                                      const char* filePath, const char* clipName, uint32_t instanceID);
typedef char* (*QuillonCopyDragPayloadV1Fn)(uint32_t kind, uint32_t stemFormat, uint32_t sampleRate,
                                            double duration, uint32_t durationUnit, double tempo,
                                            const char* filePath, const char* clipName, uint32_t instanceID);

const QuillonTaskSinkV1* QuillonTask_SinkV1(void);
int32_t QuillonTask_SetHandlerV1(const QuillonTaskHandlerContractV1* contract);

#ifdef __cplusplus
}

namespace quillon {
/* Why a task failed: a failed completion's failure_code, made by either side. */
enum class TaskFailureCode : uint32_t {
    invalidArguments = 1,
    unsupportedTask = 2,
    handlerUnavailable = 3,
    ioFailure = 4,
    cancelledByHost = 5,
    internalFailure = 6
};
} // namespace quillon
#endif

#endif /* QUILLON_ABI_H */
