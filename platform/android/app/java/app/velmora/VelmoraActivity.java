package app.velmora;

import android.app.NativeActivity;
import android.content.Intent;
import android.net.Uri;
import android.util.Log;
import androidx.core.content.FileProvider;
import java.io.File;

// The Java side the native bridge (JniBridge.cpp) calls: the share sheet for a photo, and the
// ad calls, which only log until an ad network is wired in. Calls come on the game's thread.
public class VelmoraActivity extends NativeActivity {
  private static final String TAG = "velmora";

  public void showBanner(int position) {
    Log.d(TAG, "banner ad at position " + position);
  }

  public void showFullscreenAd(String network) {
    Log.d(TAG, "full-screen ad: " + network);
  }

  public void share(String title, String link, String description, String caption, String imagePath) {
    final File photo = new File(imagePath);
    // Only the game's own photos, in the folder the provider lends out.
    if (!photo.isFile() || !photo.getParentFile().equals(getFilesDir())) {
      Log.e(TAG, "share: not a photo of the game: " + imagePath);
      return;
    }
    final Uri uri = FileProvider.getUriForFile(this, "app.velmora.photos", photo);
    final Intent send = new Intent(Intent.ACTION_SEND);
    send.setType("image/png");
    send.putExtra(Intent.EXTRA_STREAM, uri);
    send.putExtra(Intent.EXTRA_SUBJECT, title);
    send.putExtra(Intent.EXTRA_TEXT, description + " " + link);
    send.addFlags(Intent.FLAG_GRANT_READ_URI_PERMISSION);
    runOnUiThread(() -> startActivity(Intent.createChooser(send, caption)));
  }
}
