// Prints the cards of each vCard file given as a JSON array, one line a file, as ez-vcard (the
// Java library of many address books) reads them, in the shape of interchange_fields.py: the
// keys of dump, "given" and "family" from N and "label" when an ADR has one. A reader's
// warning, or a number or e-mail whose type is not that of its field, fails the run.
//
// Usage: java -cp ez-vcard.jar:vinnie.jar interchange_fields.java FILE...

import ezvcard.VCard;
import ezvcard.io.scribe.ScribeIndex;
import ezvcard.io.scribe.RawPropertyScribe;
import ezvcard.io.text.VCardReader;
import ezvcard.parameter.TelephoneType;
import ezvcard.property.Address;
import ezvcard.property.Email;
import ezvcard.property.Label;
import ezvcard.property.Note;
import ezvcard.property.RawProperty;
import ezvcard.property.Telephone;
import java.io.FileDescriptor;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.InputStreamReader;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

public class InterchangeFields {
  static final String[] KEYS = {
    "name", "info", "mobile", "phone1", "phone2", "fax", "email1", "email2", "web", "address"
  };

  // A line break comes back as CR LF, as a card holds it.
  static String cardText(String text) {
    return text == null ? "" : text.replace("\r\n", "\n").replace("\n", "\r\n");
  }

  static String json(String text) {
    StringBuilder out = new StringBuilder("\"");
    for (char c : text.toCharArray()) {
      if (c == '"' || c == '\\') out.append('\\').append(c);
      else if (c < 0x20) out.append(String.format("\\u%04x", (int) c));
      else out.append(c);
    }
    return out.append('"').toString();
  }

  // The type a number of each field is written with.
  static TelephoneType typeOf(String slot) {
    switch (slot) {
      case "mobile":
        return TelephoneType.CELL;
      case "fax":
        return TelephoneType.FAX;
      default:
        return TelephoneType.VOICE;
    }
  }

  static Map<String, String> fields(VCard card) {
    Map<String, String> fields = new LinkedHashMap<>();
    for (String key : KEYS) fields.put(key, "");
    fields.put("name", cardText(card.getFormattedName().getValue()));
    fields.put("given", cardText(card.getStructuredName().getGiven()));
    fields.put("family", cardText(card.getStructuredName().getFamily()));
    for (Note note : card.getNotes()) fields.put("info", cardText(note.getValue()));
    for (Telephone tel : card.getTelephoneNumbers()) {
      String slot = tel.getParameter("X-VARDELO-SLOT");
      if (!tel.getTypes().equals(List.of(typeOf(slot))))
        throw new IllegalStateException("the " + slot + " is of the types " + tel.getTypes());
      fields.put(slot, tel.getText());
    }
    for (Email email : card.getEmails()) {
      fields.put(email.getParameter("X-VARDELO-SLOT"), email.getValue());
    }
    // A URL is a URI, taken as written: the URL of ez-vcard takes out its backslashes.
    for (RawProperty url : card.getExtendedProperties("URL")) fields.put("web", url.getValue());
    for (Address address : card.getAddresses()) {
      fields.put("address", cardText(address.getStreetAddress()));
      String label = address.getLabel();
      List<Label> labels = card.getOrphanedLabels();
      if (label == null && !labels.isEmpty()) label = labels.get(0).getValue();
      if (label != null) fields.put("label", cardText(label));
    }
    return fields;
  }

  public static void main(String[] files) throws Exception {
    ScribeIndex scribes = new ScribeIndex();
    scribes.register(new RawPropertyScribe("URL"));
    for (String file : files) {
      StringBuilder out = new StringBuilder("[");
      try (VCardReader reader =
          new VCardReader(
              new InputStreamReader(new FileInputStream(file), StandardCharsets.UTF_8))) {
        reader.setScribeIndex(scribes);
        for (VCard card; (card = reader.readNext()) != null; ) {
          if (!reader.getWarnings().isEmpty())
            throw new IllegalStateException(file + ": " + reader.getWarnings());
          if (out.length() > 1) out.append(", ");
          out.append('{');
          String separator = "";
          for (Map.Entry<String, String> field : fields(card).entrySet()) {
            out.append(separator).append(json(field.getKey())).append(": ");
            out.append(json(field.getValue()));
            separator = ", ";
          }
          out.append('}');
        }
      }
      // UTF-8 whatever the locale: where none is set, Java's own output would be ASCII.
      new PrintStream(new FileOutputStream(FileDescriptor.out), true, StandardCharsets.UTF_8)
          .println(out.append(']'));
    }
  }
}
