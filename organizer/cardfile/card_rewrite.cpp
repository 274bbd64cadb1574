/*
 * Rewrites the card bodies of a store after a change of its format or field order. RewriteAllCards
 * reads each body, lets the caller's edit change the text and appends the result through
 * ScratchAppender, working on a copy of the headers. The copy replaces the store's headers only
 * after the last write succeeded, so a failure leaves them pointing at the old bodies.
 * ApplyCardFormat and ReorderCards supply the edit, mark the store dirty and store the format
 * last.
 */
#include "organizer/cardfile/card_rewrite.h"

#include "organizer/base/messages.h"
#include "organizer/base/string_ids.h"
#include "organizer/cardfile/body_reader.h"
#include "platform/kernel/collate.h"
#include "platform/kernel/file.h"
#include "platform/kernel/message_box.h"
#include "platform/kernel/string_table.h"

#include <limits>
#include <memory>

namespace qln {
namespace {

constexpr std::size_t kWriteBuffer = 29998; // bytes gathered before a write
constexpr int kProgressEvery = 20;

// Appends records to the scratch file through a buffer and remembers where
// each one lands; nothing in the store changes until Finish succeeds.
class ScratchAppender {
public:
    bool Open(const CardStore& store) {
        if (store.noScratch) return false;
        device_ = store.device;
        file_ = plat::File::Reopen(store.scratchRecord, plat::OpenMode::ReadWrite);
        const std::int64_t size = file_ ? file_.Size() : -1;
        if (size < 0) return false;
        // New records go behind the old end, so bodies that current headers point at are not
        // overwritten. start_ keeps that end for the cut in Finish.
        start_ = end_ = static_cast<std::uint64_t>(size);
        return true;
    }

    // The offset the record will have.
    std::uint64_t Add(std::string_view text, std::string_view note) {
        std::string record;
        AppendCardRecord(record, text, note);
        if (buffer_.size() + record.size() > kWriteBuffer && !Flush()) ok_ = false;
        // Counts the bytes still waiting in the buffer: with end_ at 1000 and 200 buffered the
        // record gets 1200, and a later flush puts it just there. A failed flush is only noted in
        // ok_ and reported by Finish.
        std::uint64_t at = end_ + buffer_.size();
        buffer_ += record;
        return at;
    }

    // Writes what is left; on any failure the file is cut back to its old end.
    bool Finish() {
        if (!Flush()) ok_ = false;
        // Headers hold 32-bit offsets, so growing past that range counts as a failure, and offsets
        // that wrapped in the cast never reach the store.
        if (!ok_ || end_ > std::numeric_limits<std::uint32_t>::max()) {
            file_.Truncate(static_cast<std::int64_t>(start_));
            return false;
        }
        return true;
    }

private:
    bool Flush() {
        if (buffer_.empty()) return true;
        if (!ok_ || !cardio::WriteAt(*device_, file_, end_, buffer_)) return false;
        end_ += buffer_.size();
        buffer_.clear();
        return true;
    }

    std::shared_ptr<cardio::WriteDevice> device_;
    plat::File file_;
    std::uint64_t start_ = 0;
    std::uint64_t end_ = 0;
    std::string buffer_;
    bool ok_ = true;
};

void Title(const RewriteProgress& progress, int id) {
    if (progress.title) progress.title(id);
}
void Step(const RewriteProgress& progress, int done, int total) {
    if (progress.step) progress.step(done, total);
}

// Rewrites every body with `edit` into the scratch file and points the
// headers at the new copies; false (store unchanged) when anything fails.
template <typename Edit>
bool RewriteAllCards(CardStore& store, const RewriteProgress& progress, Edit edit) {
    // Runs before the headers are copied, so what the hook changes in the store is part of the
    // rewrite.
    if (store.hooks.commitFrontCard && !store.hooks.commitFrontCard()) return false;
    ScratchAppender out;
    if (!out.Open(store)) {
        ShowMessage(kIdsCannotOpenFile, {}, plat::MbOk | plat::MbIconStop);
        return false;
    }
    Title(progress, kIdsUpdatingCardfile);
    CardBodyReader reader(store);
    std::vector<CardHeader> headers = store.headers;
    const int total = static_cast<int>(headers.size());
    std::string text, note;
    for (int i = 0; i < total; ++i) {
        CardHeader& header = headers[static_cast<std::size_t>(i)];
        if (!reader.Read(header, &text, &note)) {
            ShowMessage(kIdsCannotOpenFile, {}, plat::MbOk | plat::MbIconStop);
            return false;
        }
        // The edit sees the header before its offset and flags are replaced; the note goes through
        // unchanged.
        edit(header, text);
        header.offset = static_cast<std::uint32_t>(out.Add(text, note));
        header.flags = kCardInScratch;
        if ((i + 1) % kProgressEvery == 0) Step(progress, i + 1, total);
    }
    if (!out.Finish()) {
        ShowMessage(kIdsDiskFullFile, {}, plat::MbOk | plat::MbIconStop);
        return false;
    }
    Step(progress, total, total);
    store.headers = std::move(headers);
    store.current = store.headers[static_cast<std::size_t>(store.frontCard)];
    return true;
}

// Without kFormatChanged nothing is written and the result is still true. The append works on a
// copy, so a failure keeps the old location.
bool StoreFormat(CardStore& store, const std::string& format) {
    if (!(store.format.flags & kFormatChanged)) return true;
    CardLocation locator = store.format;
    if (!AppendFormatBlock(store, locator, format)) return false;
    store.format = locator;
    store.cardfileDirty = true;
    return true;
}

} // namespace

// A selection sort that swaps whole headers, while the bodies stay where they are. Cards with
// equal index text can change order: B1, B2, A becomes A, B2, B1.
void SortHeadersByIndex(CardStore& store) {
    auto& h = store.headers;
    for (std::size_t p = 0; p + 1 < h.size(); ++p) {
        std::size_t smallest = p;
        for (std::size_t q = p + 1; q < h.size(); ++q)
            if (plat::CompareTextNoCase(h[q].IndexText(), h[smallest].IndexText()) < 0)
                smallest = q;
        if (smallest != p) std::swap(h[p], h[smallest]);
    }
}

bool ApplyCardFormat(CardStore& store, const CardIndexList& index, std::string format,
                     PendingFieldChanges& changes, const RewriteProgress& progress) {
    bool deleteFields = false;
    if (!changes.deleted.empty()) {
        std::string question =
            DeleteFieldsQuestion(plat::LoadString(kIdsDeleteFieldsQuestion), changes.deleted);
        plat::MessageBoxRequest request{nullptr, question, plat::LoadString(kIdsProductCaption),
                                        plat::MbYesNo | plat::MbIconQuestion,
                                        kIdsDeleteFieldsQuestion};
        deleteFields = plat::MessageBox(request) == plat::IdYes;
        // After a No the deleted fields go back into the format, and the edit below runs with
        // deleteFields false, so format and cards agree.
        if (!deleteFields) format = RestoreDeletedFields(format, changes);
    }

    bool done = true;
    if (store.cardfileOpen) {
        const std::string definition(IndexDefinitionOf(index, store.indexEntry));
        done = RewriteAllCards(store, progress, [&](CardHeader& header, std::string& text) {
            // Has to come first, because the index text is computed from the changed fields.
            ApplyFieldChanges(text, changes, deleteFields);
            std::string indexText = ComputeIndexText(text, definition, header.IsTagged());
            header.SetIndexText(indexText);
            text = RewriteIndexLine(text, indexText);
        });
        if (done) {
            Title(progress, kIdsSorting);
            SortHeadersByIndex(store);
            // RewriteAllCards set the current header before the sort, and the same position may
            // now hold another card.
            store.current = store.headers[static_cast<std::size_t>(store.frontCard)];
            store.cardfileDirty = true;
        }
    }
    if (done) done = StoreFormat(store, format);
    // The pending changes are dropped after a failure too, so a new attempt has to collect them
    // again.
    changes = PendingFieldChanges{};
    return done;
}

// The cards keep their order; only the text within each is rearranged. The edit leaves the index
// texts alone, so no sort follows.
bool ReorderCards(CardStore& store, const std::string& format, const RewriteProgress& progress) {
    const std::vector<std::string> labels = FormatLabels(format);
    bool done = RewriteAllCards(store, progress, [&](CardHeader&, std::string& text) {
        text = ReorderCardText(text, labels);
    });
    if (!done) return false;
    store.cardfileDirty = true;
    // StoreFormat writes nothing unless this flag is set.
    store.format.flags |= kFormatChanged;
    return StoreFormat(store, format);
}

} // namespace qln
