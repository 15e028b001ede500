/*
 * Produces the HTML text that a custom notification's page displays. HTML sources are returned as
 * they came; others run through the cmark-gfm parser and renderer, and the resulting fragment is
 * wrapped in a page with the style sheet. The parser and the node tree are freed by the deleters
 * below, the rendered text by hand.
 */
#include "Kadro2PanelUI/Notifications/NotificationPageDocument.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <cstdlib>
#include <memory>

namespace kadro {

namespace {

// cmark objects need cmark's own free functions, so a plain delete would be wrong for them.
struct ParserFree {
    void operator()(cmark_parser* parser) const { cmark_parser_free(parser); }
};
struct NodeFree {
    void operator()(cmark_node* node) const { cmark_node_free(node); }
};

// Passed to both the parser and the renderer. Without the unsafe option cmark leaves raw HTML out
// of its output.
constexpr int options = CMARK_OPT_SMART | CMARK_OPT_UNSAFE;

} // namespace

const QString& NotificationPageDocument::markdownStyleSheet() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const QString sheet =
        QStringList{
            ":root { color-scheme: light dark; }",
            "html, body { margin: 0; background: Canvas; color: CanvasText; }",
            "body { font: -apple-system-body; font-size: 13px; line-height: 1.5; padding: 20px 22px 22px; }",
            "h1 { font-size: 20px; font-weight: 600; margin: 0 0 8px; }",
            "h2 { font-size: 15px; font-weight: 600; margin: 18px 0 6px; }",
            "h3 { font-size: 13px; font-weight: 600; margin: 14px 0 4px; }",
            "p, ul, ol { margin: 0 0 10px; }",
            "ul, ol { padding-left: 20px; }",
            "li { margin: 2px 0; }",
            "a { color: #FF5F2E; text-decoration: none; }",
            "a:hover { text-decoration: underline; }",
            "img { max-width: 100%; border-radius: 8px; }",
            "code { font: 12px ui-monospace, monospace; }",
            "hr { border: 0; border-top: 1px solid color-mix(in srgb, CanvasText 15%, transparent); margin: "
            "16px 0; }",
        }
            .join('\n');
    return sheet;
}

QString NotificationPageDocument::markdownFragment(const QString& source) {
    // Has to come before the lookups below, which only find registered extensions.
    cmark_gfm_core_extensions_ensure_registered();
    std::unique_ptr<cmark_parser, ParserFree> parser(cmark_parser_new(options));
    // An extension that is not found is skipped, and its syntax then stays ordinary text.
    for (const char* name : {"table", "strikethrough", "tasklist"})
        if (auto* extension = cmark_find_syntax_extension(name))
            cmark_parser_attach_syntax_extension(parser.get(), extension);
    // Named so that the buffer outlives the feed call, which takes only a pointer and a length.
    const QByteArray bytes = source.toUtf8();
    cmark_parser_feed(parser.get(), bytes.constData(), std::size_t(bytes.size()));
    std::unique_ptr<cmark_node, NodeFree> document(cmark_parser_finish(parser.get()));
    // The extension list belongs to the parser, so the parser must still be alive here.
    char* html = cmark_render_html(document.get(), options, cmark_parser_get_syntax_extensions(parser.get()));
    const QString out = QString::fromUtf8(html);
    // cmark allocates the result with malloc and leaves it to the caller; the QString above
    // already holds its own copy.
    std::free(html);
    return out;
}

QString NotificationPageDocument::of(const InAppNotification::Custom& custom) {
    if (custom.format == InAppNotification::CustomFormat::html) return custom.source;
    return "<!doctype html>\n<html><head><meta charset=\"utf-8\"><style>" + markdownStyleSheet() +
           "</style></head>\n<body>" + markdownFragment(custom.source) + "</body></html>";
}

} // namespace kadro
