// The root dispatch of the routing documents. Written by hand because one
// root name (Request) begins another (RequestTypeEnum), which a name table
// cannot tell apart.

#include "weatherrouting/documents/routing_xml.h"

namespace SWRouting {

namespace {

// Keeps what stood before the root tag (declaration, comments, blanks) as
// the request's prolog, so that the request prints back as it was read.
Request* withProlog(xmlbind::xmlBContext* ctx, Request* request, int start, int rootStart) {
    if (request && start < rootStart) request->SetProlog(ctx->Substring(start, rootStart - start));
    return request;
}

}  // namespace

xmlbind::xmlBBase* SWRoutingAcceptor_::AcceptDocument(xmlbind::xmlBContext* ctx) {
    const int start = ctx->GetPos();
    if (ctx->SkipWhitespace()) return nullptr;
    const int rootStart = ctx->GetPos();
    if (ctx->Peek() != '<') {
        ctx->SetError("Other character expected (197)");
        return nullptr;
    }
    ctx->Advance();
    // A broken rest of a name is recorded; the acceptor then returns at once.
    switch (ctx->Peek()) {
        case 'C':
            ctx->Advance();
            ctx->ExpectString("alculationStatusEnum");
            return AcceptCalculationStatusEnumElement(ctx, nullptr, 0);
        case 'L':
            ctx->Advance();
            ctx->ExpectString("egTypeEnum");
            return AcceptLegTypeEnumElement(ctx, nullptr, 0);
        case 'O':
            ctx->Advance();
            ctx->ExpectString("ptimizer");
            switch (ctx->Peek()) {
                case 'A':
                    ctx->Advance();
                    ctx->ExpectString("ccuracyEnum");
                    return AcceptOptimizerAccuracyEnumElement(ctx, nullptr, 0);
                case 'G':
                    ctx->Advance();
                    ctx->ExpectString("eographicSpreadEnum");
                    return AcceptOptimizerGeographicSpreadEnumElement(ctx, nullptr, 0);
                case 'P':
                    ctx->Advance();
                    ctx->ExpectString("riorityEnum");
                    return AcceptOptimizerPriorityEnumElement(ctx, nullptr, 0);
                default: ctx->SetError("Other character expected (193)"); return nullptr;
            }
        case 'R':
            ctx->Advance();
            if (ctx->Peek() != 'e') {
                ctx->SetErrorF("Char expected: %c\n", 'e');
                return nullptr;
            }
            ctx->Advance();
            switch (ctx->Peek()) {
                case 'q':
                    ctx->Advance();
                    ctx->ExpectString("uest");
                    if (ctx->Peek() == 'T') {
                        ctx->Advance();
                        if (ctx->MatchString("ypeEnum")) return AcceptRequestTypeEnumElement(ctx, nullptr, 0);
                    }
                    return withProlog(ctx, AcceptRequestElement(ctx, nullptr, 0), start, rootStart);
                case 's':
                    ctx->Advance();
                    ctx->ExpectString("ponse");
                    return AcceptResponseElement(ctx, nullptr, 0);
                default: ctx->SetError("Other character expected (188)"); return nullptr;
            }
        case 'T':
            ctx->Advance();
            ctx->ExpectString("icket");
            return AcceptTicketElement(ctx, nullptr, 0);
        case 'W':
            ctx->Advance();
            ctx->ExpectString("aypointTypeEnum");
            return AcceptWaypointTypeEnumElement(ctx, nullptr, 0);
        default: ctx->SetError("Other character expected (196)"); return nullptr;
    }
}

}  // namespace SWRouting
